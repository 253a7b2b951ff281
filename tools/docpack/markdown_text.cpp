// Characters of a Markdown source: code page 437 bytes, typography mapped,
// stand-ins with a warning, source positions, and GitHub heading names.
#include "markdown_text.h"

#include <algorithm>

#include "block_writer.h"
#include "host/cp437.h"
#include "text_utils.h"

namespace docpack::md {

namespace {

// Typography that code page 437 lacks, as the bytes that stand for it.
struct Typography {
    char32_t cp;
    const char* bytes;
};

constexpr Typography kTypography[] = {
    {0x2018, "'"},  {0x2019, "'"},  {0x201A, "'"},  {0x201B, "'"},  {0x2032, "'"},
    {0x00B4, "'"},  {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""},
    {0x2033, "\""}, {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"},  {0x2013, "-"},
    {0x2212, "-"},  {0x2014, "\xC4"}, {0x2015, "\xC4"},              // em dash as a rule
    {0x2026, "..."}, {0x2022, "\xF9"}, {0x2023, "\xF9"}, {0x25E6, "\xF9"},  // bullets
    {0x2039, "<"},  {0x203A, ">"},  {0x21D2, "=>"}, {0x21D0, "<="}, {0x21D4, "<=>"},
    {0x27F6, "\x1A"}, {0x27F5, "\x1B"}, {0x2794, "\x1A"}, {0x279C, "\x1A"},
    {0x00D7, "x"},  {0x2715, "x"},  {0x2716, "x"},  {0x2717, "x"},  {0x2718, "x"},
    {0x2713, "\xFB"}, {0x2714, "\xFB"},                                // check marks as the root sign
    {0x00A9, "(c)"}, {0x00AE, "(R)"}, {0x2122, "(TM)"}, {0x2044, "/"}, {0x2215, "/"},
    {0x02C6, "^"},  {0x02DC, "~"},  {0x2002, " "},  {0x2003, " "},  {0x2009, " "},
    {0x200A, " "},  {0x2005, " "},  {0x2006, " "},
};

// Blanks no line may break at.
bool IsNoBreakSpace(char32_t cp) { return cp == 0x00A0 || cp == 0x2007 || cp == 0x202F; }

// Invisible characters: nothing is lost when they go.
bool IsInvisible(char32_t cp) {
    return cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0x2060 || cp == 0xFEFF ||
           cp == 0x00AD || (cp >= 0xFE00 && cp <= 0xFE0F);
}

const char* TypographyFor(char32_t cp) {
    for (const Typography& t : kTypography) {
        if (t.cp == cp) return t.bytes;
    }
    return nullptr;
}

// The reader's control codes, whose glyphs a document cannot show, and
// what stands in for each.
char ControlStandIn(int byte) {
    switch (byte) {
        case kItalicOn: return '>';
        case kItalicOff: return '<';
        case kTab: return 'o';
        case kUnderlineOn: case kUnderlineOff: case kBoldOff: case kBoldOn:
        case kCr: case kLinkCode: return '?';
        default: return 0;
    }
}

std::string Shown(char32_t cp) {
    std::string s;
    if (IsPrintable(cp)) {
        cp437::AppendUtf8(s, cp);
        s += " (";
    }
    s += CodePointName(cp);
    if (IsPrintable(cp)) s += ")";
    return s;
}

}  // namespace

SourceText::SourceText(const std::string& text) : text_(text) {
    lineStarts_.push_back(0);
    for (size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n'))) {
            lineStarts_.push_back(i + 1);
        }
    }
}

size_t SourceText::Offset(int line, int byteColumn) const {
    if (line < 1 || byteColumn < 1 || static_cast<size_t>(line) > lineStarts_.size()) return text_.size();
    return std::min(text_.size(), lineStarts_[static_cast<size_t>(line) - 1] + static_cast<size_t>(byteColumn) - 1);
}

SourcePos SourceText::PosAt(size_t offset) const {
    offset = std::min(offset, text_.size());
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const size_t line = static_cast<size_t>(next - lineStarts_.begin());
    size_t from = lineStarts_[line - 1];
    if (line == 1 && text_.compare(0, 3, "\xEF\xBB\xBF") == 0) from = std::min<size_t>(3, offset);
    int column = 1;
    for (size_t i = from; i < offset; ++i) {
        if ((static_cast<uint8_t>(text_[i]) & 0xC0) != 0x80) ++column;
    }
    return {static_cast<int>(line), column};
}

SourcePos CharMapper::Locate(const std::string& utf8, size_t& from) const {
    constexpr size_t kReach = 64;  // escapes and entities stand between a literal's characters
    const std::string& text = source_.Text();
    const size_t found = text.compare(from, utf8.size(), utf8) == 0 ? from : text.find(utf8, from);
    if (found == std::string::npos || found - from > kReach) return source_.PosAt(from);
    from = found + utf8.size();
    return source_.PosAt(found);
}

void CharMapper::Append(const std::string& text, size_t& from, Style style, Run& out, bool keepBlanks) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = std::max<size_t>(1, DecodeUtf8(text, i, cp));
        const std::string utf8 = text.substr(i, length);
        i += length;
        const size_t before = from;
        const SourcePos pos = Locate(utf8, from);
        Atom atom;
        atom.style = style;
        atom.pos = pos;
        if (cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r') {
            atom.space = !keepBlanks;
            out.push_back(atom);
            continue;
        }
        if (IsNoBreakSpace(cp)) {
            out.push_back(atom);
            continue;
        }
        if (IsInvisible(cp)) continue;
        if (const char* bytes = TypographyFor(cp)) {
            for (const char* b = bytes; *b; ++b) {
                atom.byte = static_cast<uint8_t>(*b);
                atom.space = *b == ' ' && !keepBlanks;
                out.push_back(atom);
            }
            continue;
        }
        const int byte = cp437::FromCodePoint(cp);
        if (cp == 0xFFFD && from == before) {
            atom.byte = '?';  // a byte that was not UTF-8: CheckEncoding has told
        } else if (byte < 0) {
            atom.byte = '?';
            Warn(pos, Shown(cp) + " has no code page 437 character: shown as ?");
        } else if (const char standIn = ControlStandIn(byte)) {
            atom.byte = static_cast<uint8_t>(standIn);
            Warn(pos, Shown(cp) + " is the glyph of byte " + std::to_string(byte) +
                          ", a control code of the reader: shown as " + standIn);
        } else {
            atom.byte = static_cast<uint8_t>(byte);
        }
        out.push_back(atom);
    }
}

void CharMapper::AppendBytes(const std::string& bytes, SourcePos pos, Style style, Run& out) {
    for (char c : bytes) {
        Atom atom;
        atom.byte = static_cast<uint8_t>(c);
        atom.style = style;
        atom.pos = pos;
        atom.space = c == ' ';
        out.push_back(atom);
    }
}

void CharMapper::CheckEncoding() {
    const std::string& text = source_.Text();
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = DecodeUtf8(text, i, cp);
        if (length > 0 && cp != 0) {
            i += length;
            continue;
        }
        const uint8_t b = static_cast<uint8_t>(text[i]);
        Warn(source_.PosAt(i), "byte 0x" + Hex(b) +
                                   (b == 0 ? " is no character: shown as ?"
                                           : " is not UTF-8: shown as ?; save the source as UTF-8"));
        ++i;
    }
}

std::string Slug(const std::string& text) {
    std::string slug;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = std::max<size_t>(1, DecodeUtf8(text, i, cp));
        const std::string utf8 = text.substr(i, length);
        i += length;
        if (cp >= 'A' && cp <= 'Z') {
            slug += static_cast<char>(cp + 32);
        } else if ((cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') || cp == '-' || cp == '_') {
            slug += static_cast<char>(cp);
        } else if (cp == ' ') {
            slug += '-';
        } else if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) {
            cp437::AppendUtf8(slug, cp + 32);  // Latin-1 capitals
        } else if (cp >= 0xC0 && cp != 0xF7 && !(cp >= 0x2000 && cp <= 0x2BFF) &&
                   !(cp >= 0x3000 && cp <= 0x303F) && cp < 0x1F000 && !IsInvisible(cp)) {
            slug += utf8;  // letters of other scripts stay; punctuation, symbols and emoji go
        }
    }
    return slug;
}

}  // namespace docpack::md
