// The body of the document block as plain UTF-8 text.
#include "host/plain_text.h"

#include "document/block.h"
#include "host/cp437.h"

namespace plaintext {
namespace {
constexpr int kTabBlanks = 8;  // as on the screen: no tab stops
}  // namespace

bool FromBlock(const uint8_t* block, std::string& text) {
    text.clear();
    const BlockLayout& layout = LayoutOf(FormOfBlock(block));
    const uint16_t textEnd = ReadTextEnd(block);
    if (textEnd == 0 || textEnd > layout.maxTextEnd) return false;
    const uint8_t* body = block + layout.textAreaOffset;
    const size_t length = textEnd - 1u;
    size_t p = 0;
    if (length > 0 && IsHeaderByte(body[0])) {
        while (p < length && body[p] != kLineEnd) ++p;
        if (p == length) return false;
        ++p;
    }
    for (; p < length; ++p) {
        const uint8_t c = body[p];
        if (c == kLineEnd) {
            text += '\n';
        } else if (c == kTab) {
            text.append(kTabBlanks, ' ');
        } else if (c == kLinkCode) {
            while (p + 1 < length && IsDigit(body[p + 1])) ++p;
        } else if (!IsAttributeCode(c)) {
            text += cp437::Utf8(c);
        }
    }
    if (!text.empty() && text.back() != '\n') text += '\n';  // an open last line still ends
    return true;
}

}  // namespace plaintext
