// The reference reading of a block: written from the layout and text rules
// alone, so that a fault in the reader's index or renderer shows as a difference.
#include "reference.h"

#include "document/block.h"

namespace fuzz {
namespace {

// The three control bytes that shape the text: 13 ends a line, 9 stands for eight blanks, and 15
// opens a link whose number follows as digits.
constexpr uint8_t kLineEnd = 13;
constexpr uint8_t kTab = 9;
constexpr uint8_t kLink = 15;

bool IsHeader(uint8_t c) { return c == '#' || c == 'f' || c == 'p'; }
bool IsStyle(uint8_t c) { return c == 3 || c == 4 || c == 5 || c == 6 || c == 16 || c == 17; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The block's first two bytes, low byte first, hold the text length plus one: 0 means no text at
// all, 1 an empty text.
size_t TextEnd(const uint8_t* block) { return block[0] | block[1] << 8; }

}  // namespace

const Form& FormOf(const uint8_t* block) { return FormOfBlock(block) == BlockForm::Large ? kLarge : kClassic; }

Verdict Judge(const uint8_t* block) {
    const Form& form = FormOf(block);
    const size_t textEnd = TextEnd(block);
    if (textEnd == 0) return Verdict::NoText;
    if (textEnd > form.textAreaBytes + 1) return Verdict::TooLong;
    const uint8_t* text = block + form.textOffset;
    const size_t length = textEnd - 1;
    size_t body = 0;
    if (length > 0 && IsHeader(text[0])) {
        while (body < length && text[body] != kLineEnd) ++body;
        // A header must have its line end inside the text; the header scan in ReadDoc has no other
        // bound, so it relies on this verdict.
        if (body == length) return Verdict::OpenHeader;
        ++body;
    }
    size_t lines = 0;
    for (size_t i = body; i < length; ++i) lines += text[i] == kLineEnd;
    // Text after the final line end counts as a line too: "a", 13, "b" makes two.
    if (body < length && text[length - 1] != kLineEnd) ++lines;  // the unterminated last line
    return lines > form.maxLineEnds ? Verdict::TooManyLines : Verdict::Sound;
}

// Expects a block that Judge found Sound; a length word of 0 would wrap endPos to 65535.
RefDoc ReadDoc(const uint8_t* block) {
    RefDoc doc;
    doc.endPos = static_cast<uint16_t>(TextEnd(block) - 1);
    const size_t textOffset = FormOf(block).textOffset;
    // Copying from one byte before the text makes positions count from 1; the stray byte in front
    // is then zeroed.
    doc.text.assign(block + textOffset - 1, block + textOffset + doc.endPos);
    doc.text[0] = 0;
    uint32_t p = 1;
    if (doc.endPos >= 1 && IsHeader(doc.text[1])) {
        doc.headerByte = doc.text[1];
        while (doc.text[p] != kLineEnd) ++p;
        ++p;
    }
    doc.bodyStart = static_cast<uint16_t>(p);
    // Entry 0 is a filler so that line n starts at lineStart[n]; one entry past the last line
    // closes it.
    doc.lineStart = {0, doc.bodyStart};
    for (uint32_t j = p; j <= doc.endPos; ++j) {
        const uint8_t c = doc.text[j];
        if (c == kLineEnd) doc.lineStart.push_back(static_cast<uint16_t>(j + 1));
        // lineStart.size() - 1 is the number of the line being read, so only links in the first 99
        // lines are picked, nine at most.
        if (c == kLink && doc.lineStart.size() - 1 <= 99 && doc.picks.size() < 9) doc.picks.push_back(static_cast<uint16_t>(j));
    }
    // An unterminated last line is closed as if a line end stood at endPos + 1. For "a", 13, "b",
    // endPos is 3, lineStart becomes 0, 1, 3, 5 and lastLine 2.
    if (p <= doc.endPos && doc.text[doc.endPos] != kLineEnd) doc.lineStart.push_back(static_cast<uint16_t>(doc.endPos + 2));
    doc.lastLine = static_cast<uint16_t>(doc.lineStart.size() - 2);
    return doc;
}

std::vector<uint8_t> MakeBlock(const std::vector<uint8_t>& text, uint8_t status, uint8_t normal, uint8_t highlight,
                               const Form& form) {
    std::vector<uint8_t> block(form.blockBytes, ' ');
    // Taken from the full text even when the copy below is cut at the text area, so Judge can
    // still answer TooLong.
    const size_t textEnd = text.size() + 1;
    block[0] = static_cast<uint8_t>(textEnd);
    block[1] = static_cast<uint8_t>(textEnd >> 8);
    block[2] = form.markerLength;
    for (size_t i = 3; i < 3u + form.markerLength; ++i) block[i] = 'Z';
    for (size_t i = 0; i < text.size() && i < form.textAreaBytes; ++i) block[form.textOffset + i] = text[i];
    block[form.colourOffset] = status;
    block[form.colourOffset + 1] = normal;
    block[form.colourOffset + 2] = highlight;
    for (size_t i = form.colourOffset + 3; i < form.textOffset; ++i) block[i] = 0;
    return block;
}

std::string TitleRow(const RefDoc& doc) {
    std::string row;
    if (doc.headerByte != 0) {
        // Starts at 2 to skip the header byte. Link and style codes stay in the title as
        // characters, unlike in LineRow.
        for (uint32_t p = 2; doc.At(p) != kLineEnd && row.size() < 80; ++p) {
            if (doc.At(p) == kTab) row += "        ";
            else row += static_cast<char>(doc.At(p));
        }
    }
    // A tab near the edge can carry the row past 80, so this cuts as well as pads; the last cell
    // is then blanked, leaving 79 for the title.
    row.resize(80, ' ');
    row[79] = ' ';
    return row;
}

std::string LineRow(const RefDoc& doc, uint32_t line) {
    std::string row;
    if (line >= 1 && line <= doc.lastLine) {
        for (uint32_t p = doc.lineStart[line]; doc.At(p) != kLineEnd && row.size() < 80;) {
            const uint8_t c = doc.At(p++);
            if (c == kTab) {
                row += "        ";
            } else if (c == kLink) {
                while (IsDigit(doc.At(p))) ++p;
            } else if (!IsStyle(c)) {
                row += static_cast<char>(c);
            }
        }
    }
    row.resize(80, ' ');
    return row;
}

// Both ends of the range are included, and from above to gives an empty result.
std::string Export(const RefDoc& doc, uint32_t from, uint32_t to, bool styleCodes) {
    std::string out;
    const auto put = [&](uint8_t c) {
        if (c == kLineEnd) out += "\r\n";
        else if (c == kTab) out += "        ";
        else if (!IsStyle(c) || styleCodes) out += static_cast<char>(c);
    };
    uint32_t p = from;
    while (p <= to) {
        // A link's code and digits never reach the file; style codes right after the code do.
        while (p <= to && doc.At(p) == kLink) {
            for (++p; p <= to && IsStyle(doc.At(p)); ++p) put(doc.At(p));
            while (p <= to && IsDigit(doc.At(p))) ++p;
        }
        // A link can use up the rest of the range; without this stop the next character would come
        // from beyond it.
        if (p > to) break;
        put(doc.At(p++));
    }
    return out;
}

std::string PrinterJob(const RefDoc& doc, uint32_t from, uint32_t to, uint8_t pageLength, bool printerCodes) {
    // Indexed by style code. The literals are split because F, E, 4 and 5 would otherwise be read
    // as further hex digits of the escape.
    static const char* const kSequences[18] = {nullptr, nullptr, nullptr, "\x1b-\x01", "\x1b-\x00", "\x1b" "F",
                                               "\x1b" "E", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, "\x1b" "4", "\x1b" "5"};
    std::string out = {'\x1b', 'C', static_cast<char>(pageLength)};
    unsigned page = 1, lines = 0;
    bool midLine = false;
    const auto header = [&] {
        const std::string number = std::to_string(page);
        // The page number is right-aligned to end in column 73; with the five empty lines the
        // header takes six lines, which the line count leaves out.
        out += std::string(73 - number.size(), ' ') + number + ".\r\n";
        for (int i = 0; i < 5; ++i) out += "\r\n";
    };
    const auto put = [&](uint8_t c) {
        if (IsStyle(c)) {
            // Lengths are given explicitly because the sequence for code 4 ends in a zero byte,
            // which a plain string append would drop.
            if (printerCodes) out.append(kSequences[c], c == 3 || c == 4 ? 3 : 2);
        } else if (c == kLineEnd) {
            out += "\r\n";
        } else if (c == kTab) {
            out += "        ";
        } else {
            out += static_cast<char>(c);
        }
    };
    header();
    uint32_t p = from;
    while (p <= to) {
        // A page is full before the character that would start its next line.
        if (lines == pageLength - 12u && !midLine) {
            out += '\f';
            ++page;
            header();
            lines = 0;
        }
        while (p <= to && doc.At(p) == kLink) {
            for (++p; p <= to && IsStyle(doc.At(p)); ++p) put(doc.At(p));
            while (p <= to && IsDigit(doc.At(p))) ++p;
        }
        if (p > to) break;
        const uint8_t c = doc.At(p++);
        put(c);
        midLine = c != kLineEnd;
        if (c == kLineEnd) ++lines;
    }
    // Only the last page is filled up, to 60 text lines whatever the page length: 10 lines there
    // are followed by 50 empty ones.
    for (; lines < 60; ++lines) out += "\r\n";
    return out;
}

void WholeRange(const RefDoc& doc, uint32_t& from, uint32_t& to) {
    from = doc.bodyStart;
    // The end is the last line's own line end. Without body lines it falls one below from, an
    // empty range.
    to = doc.lineStart[doc.lastLine + 1] - 1u;
}

void ScreenRange(const RefDoc& doc, uint32_t bottom, uint32_t& from, uint32_t& to) {
    // The screen shows 23 lines: bottom 30 gives top 8, and if the text has 25 lines the range
    // covers 8 to 25.
    const uint32_t top = bottom > 22 ? bottom - 22 : 1;
    const uint32_t last = bottom < doc.lastLine ? bottom : doc.lastLine;
    if (top > last) {
        // No line of the text is on the screen, as with an empty body; 1 to 0 is the empty range
        // that the jobs skip.
        from = 1;
        to = 0;
        return;
    }
    from = doc.lineStart[top];
    to = doc.lineStart[last + 1] - 1u;
}

}  // namespace fuzz
