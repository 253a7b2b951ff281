// Text helpers every stage of docpack shares.
#include "text_utils.h"

namespace docpack {

// Fills the digits from the right, lowest four bits first, so a value too wide for digits silently
// loses its upper part: Hex(0x1234) gives "34".
std::string Hex(uint32_t value, int digits) {
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = "0123456789ABCDEF"[value & 15];
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes text by value so that a prefix or a suffix can be cut off, but not both: "0x8Ah" leaves
// "8Ah", three characters, and fails. On failure value keeps what it held.
bool ParseHexByte(std::string text, uint8_t& value) {
    if (text.size() > 2 && (text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0)) {
        text.erase(0, 2);
    } else if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H')) {
        text.pop_back();
    }
    if (text.empty() || text.size() > 2) return false;
    unsigned v = 0;
    for (char c : text) {
        if (HexValue(c) < 0) return false;
        v = v * 16 + static_cast<unsigned>(HexValue(c));
    }
    value = static_cast<uint8_t>(v);
    return true;
}

std::string WithThousands(size_t n) {
    std::string s = std::to_string(n);
    // Working from the right keeps the positions still to come valid: 1234567 becomes "1234,567"
    // at 4, then "1,234,567" at 1. Stopping at 0 keeps "123" free of a leading comma.
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
    return s;
}

bool IsPrintable(char32_t cp) {
    return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) && cp != 0x2028 && cp != 0x2029;
}

std::string Quoted(const std::string& text) {
    constexpr size_t kQuotedLength = 60;
    std::string out;
    size_t shown = 0;
    for (size_t i = 0; i < text.size(); ++shown) {
        // Counts source characters, not output bytes, and is reached only while text remains, so
        // exactly 60 characters end without dots.
        if (shown == kQuotedLength) return out + "...";
        char32_t cp = 0;
        const size_t length = DecodeUtf8(text, i, cp);
        if (length == 0 || cp < 0x80) {
            if (length == 0 || !IsPrintable(cp)) out += "\\x" + Hex(static_cast<uint8_t>(text[i]));
            else out += text[i];
            ++i;
            continue;
        }
        if (IsPrintable(cp)) out.append(text, i, length);
        else out += CodePointName(cp);
        i += length;
    }
    return out;
}

size_t DecodeUtf8(const std::string& s, size_t i, char32_t& cp) {
    const auto at = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b = at(i);
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms, so
    // they give 0. Bytes above 0xF4 come out as 3 here and are refused on the next line.
    size_t length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (length == 0 || b > 0xF4 || i + length > s.size()) return 0;
    // The mask keeps the lead byte's payload. For E2 98 83 the length is 3 and the mask 0x0F, so
    // cp goes 0x2, 0x98, 0x2603.
    cp = b & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. E0 80 80 decodes to
    // 0, below 0x800, and is refused as overlong.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

std::string CodePointName(char32_t cp) { return "U+" + Hex(cp, cp > 0xFFFF ? 6 : 4); }

}  // namespace docpack
