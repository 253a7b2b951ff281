// The way back from a block to source: each byte becomes the glyph or the
// markup that build maps to that same byte, and links go by name.
#include "extract.h"

#include "extract_names.h"
#include "host/cp437.h"
#include "text/index.h"
#include "text_index.h"
#include "text_utils.h"
#include "web_page.h"

namespace docpack {

namespace {

const char* AttributeMarkup(uint8_t byte) {
    switch (byte) {
        case kUnderlineOn: return "{u}";
        case kUnderlineOff: return "{/u}";
        case kBoldOn: return "{b}";
        case kBoldOff: return "{/b}";
        case kItalicOn: return "{i}";
        case kItalicOff: return "{/i}";
        default: return nullptr;
    }
}

// A byte that stands for itself. Byte 0 shares its glyph with the blank and
// 255 is a no-break space nobody could tell from one, so both are spelled out.
void AppendPlain(std::string& out, uint8_t byte) {
    if (byte == '{') {
        out += "{{";
    } else if (byte == 0 || byte == 0xFF) {
        out += "{x" + Hex(byte) + "}";
    } else if (byte == kTab) {
        out += '\t';
    } else {
        out += cp437::Utf8(byte);
    }
}

}  // namespace

namespace {

// The block of either form at the place LocateBlock found in bytes.
bool BlockAt(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& block, std::string& error) {
    size_t offset = 0;
    BlockForm form = BlockForm::Classic;
    if (!LocateBlock(bytes, offset, form, error)) return false;
    const auto from = bytes.begin() + static_cast<long>(offset);
    block.assign(from, from + LayoutOf(form).blockSize);
    return true;
}

}  // namespace

bool FindBlock(const std::vector<uint8_t>& file, std::vector<uint8_t>& block, std::string& error) {
    if (BlockAt(file, block, error)) return true;
    // A web page carries its reader's program packed as text, block and all.
    std::vector<uint8_t> program;
    std::string why;
    switch (ReadPageProgram(std::string(file.begin(), file.end()), program, why)) {
    case PageProgram::NotAPage: return false;
    case PageProgram::Damaged:
        error = "a web page whose reader cannot be unpacked: " + why;
        return false;
    case PageProgram::Found: break;
    }
    if (!BlockAt(program, block, why)) {
        error = "the reader in this web page: " + why;
        return false;
    }
    return true;
}

std::string WriteSource(const std::vector<uint8_t>& text, const Colours& colours) {
    const TextIndex index = IndexText(text);
    std::string out;
    if (index.hasHeader) {
        // The title row shows attribute and link codes as glyphs, so the
        // header keeps them as glyphs too.
        for (size_t i = 0; i < index.headerEnd; ++i) AppendPlain(out, text[i]);
        if (index.headerTerminated) out += '\n';
    }
    // Links go by name, each target line with its anchor in front, so that
    // lines added above a target leave its links leading to it.
    const std::vector<std::string> names = NameLinkTargets(text, index);
    size_t nextLink = 0;
    size_t line = 0;  // body lines begun
    for (size_t i = index.bodyStart; i < text.size(); ++i) {
        if (line < index.lastLine && i == index.lineStarts[line] && !names[line++].empty()) {
            out += "{#" + names[line - 1] + "}";
        }
        const uint8_t b = text[i];
        if (b == kLineEnd) {
            out += '\n';
        } else if (const char* markup = AttributeMarkup(b)) {
            out += markup;
        } else if (b == kLinkCode) {
            const LinkRef& link = index.links[nextLink++];
            if (LinksByName(text, link)) {
                out += "{link #" + names[link.target - 1] + "}";
                i += link.digits;
            } else if (link.valid) {  // leading zeros, which a name would not build again
                out += "{link " + std::string(text.begin() + i + 1, text.begin() + i + 1 + link.digits) + "}";
                i += link.digits;
            } else {
                out += "{x0F}";  // a raw link code: build leaves it unchecked
            }
        } else {
            AppendPlain(out, b);
        }
    }
    const Colours defaults;
    std::string tail;
    if (colours.status != defaults.status) tail += "{status " + Hex(colours.status) + "}";
    if (colours.normal != defaults.normal) tail += "{normal " + Hex(colours.normal) + "}";
    if (colours.highlight != defaults.highlight) {
        tail += "{highlight " + Hex(colours.highlight) + "}";
    }
    if (!text.empty() && text.back() != kLineEnd) {
        out += tail + "{end}\n";
    } else if (!tail.empty()) {
        out += tail + "{end}\n";
    }
    return out;
}

bool WriteRawSource(const std::vector<uint8_t>& text, std::string& out, std::string& error) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            error = "byte 0A at text position " + std::to_string(i + 1) +
                    " cannot be carried by --raw (LF is a line end there); extract without --raw";
            return false;
        }
        out += text[i] == kLineEnd ? '\n' : static_cast<char>(text[i]);
    }
    return true;
}

std::vector<std::string> BlockConcerns(const uint8_t* block) {
    std::vector<std::string> concerns;
    const BlockLayout& layout = LayoutOf(FormOfBlock(block));
    const size_t textEnd = ReadTextEnd(block);
    const uint8_t* const area = block + layout.textAreaOffset;
    for (size_t i = textEnd - 1; i < layout.textAreaSize; ++i) {
        if (area[i] != ' ') {
            concerns.push_back("bytes after the text are not blanks; build writes blanks there");
            break;
        }
    }
    const std::vector<uint8_t> text(area, area + textEnd - 1);
    const TextIndex index = IndexText(text);
    // The reader's own start-up check judges what the reader refuses.
    const BlockProblem problem = ReaderCheck(block);
    if (problem == BlockProblem::OpenHeader) {
        concerns.push_back("the header line has no line end; build refuses such a text");
    }
    if (index.hasHeader && index.headerEnd > kMaxHeaderBytes) {
        concerns.push_back("the header line is over 255 bytes; build refuses it");
    }
    if (problem == BlockProblem::TooManyLines) {
        concerns.push_back("the body has more than " + WithThousands(layout.maxLineEnds) +
                           " lines; the reader and build refuse it");
    }
    return concerns;
}

}  // namespace docpack
