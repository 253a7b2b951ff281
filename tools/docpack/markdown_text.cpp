// Characters of a Markdown source: code page 437 bytes, typography mapped,
// emoji by name, other scripts in Latin, stand-ins with a warning, source
// positions, and GitHub heading names.
#include "markdown_text.h"

#include <algorithm>
#include <array>

#include "block_writer.h"
#include "host/cp437.h"
#include "markdown_emoji.h"
#include "markdown_scripts.h"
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
    {0x03B2, "\xE1"}, {0x03BC, "\xE6"},                              // Greek beta and mu: the glyphs of ß and µ
    {0x2501, "\xC4"}, {0x2503, "\xB3"}, {0x250F, "\xDA"}, {0x2513, "\xBF"},  // heavy and rounded boxes as light ones
    {0x2517, "\xC0"}, {0x251B, "\xD9"}, {0x2523, "\xC3"}, {0x252B, "\xB4"}, {0x2533, "\xC2"},
    {0x253B, "\xC1"}, {0x254B, "\xC5"}, {0x256D, "\xDA"}, {0x256E, "\xBF"}, {0x256F, "\xD9"},
    {0x2570, "\xC0"},
    // CJK punctuation is as wide as a letter and spaces itself: its ASCII
    // form takes a blank on its open side (consecutive blanks are one).
    {0x3000, " "},  {0x3001, ", "}, {0x3002, ". "}, {0x3008, " <"}, {0x3009, "> "}, {0x300A, " <<"},
    {0x300B, ">> "}, {0x300C, " \""}, {0x300D, "\" "}, {0x300E, " \""}, {0x300F, "\" "}, {0x3010, " ["},
    {0x3011, "] "}, {0x3014, " ("}, {0x3015, ") "}, {0x301C, "~"},   {0x30FB, "\xF9"}, {0xFF61, ". "},
    {0xFF62, " \""}, {0xFF63, "\" "}, {0xFF64, ", "},
};

// The full-width forms of ASCII (U+FF01..U+FF5E), punctuation spaced as
// the CJK punctuation above.
const char* FullWidthAscii(char32_t cp) {
    if (cp < 0xFF01 || cp > 0xFF5E) return nullptr;
    static const auto kForms = [] {
        std::array<std::string, 0x5E> forms;
        for (size_t i = 0; i < forms.size(); ++i) {
            const char c = static_cast<char>(0x21 + i);
            const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            const bool opens = c == '(' || c == '[' || c == '{' || c == '<';
            forms[i] = letterOrDigit ? std::string(1, c) : opens ? std::string(" ") + c : std::string(1, c) + " ";
        }
        return forms;
    }();
    return kForms[cp - 0xFF01].c_str();
}

bool IsWordByte(uint8_t b) { return (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z'); }
// What a transliterated word may stand right after, or right before.
bool EndsWord(uint8_t b) { return IsWordByte(b) || b == ')' || b == ']' || b == '>'; }
bool StartsWord(uint8_t b) { return IsWordByte(b) || b == '(' || b == '[' || b == '<'; }

// Invisible characters: nothing is lost when they go.
bool IsInvisible(char32_t cp) {
    return cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0x2060 || cp == 0xFEFF ||
           cp == 0x00AD || (cp >= 0xFE00 && cp <= 0xFE0F);
}

// The reader's control codes, whose glyphs a document cannot show, and
// what stands in for each.
char ControlStandIn(int byte) {
    switch (byte) {
        case kItalicOn: return '>';
        case kItalicOff: return '<';
        case kTab: return 'o';
        case kUnderlineOn: case kUnderlineOff: case kBoldOff: case kBoldOn:
        case kLineEnd: case kLinkCode: return '?';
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

// The code point at text[i] and its length; U+FFFD and 1 for a byte that
// starts no UTF-8 sequence, so every step moves on.
char32_t CodePointAt(const std::string& text, size_t i, size_t& length) {
    char32_t cp = 0;
    length = DecodeUtf8(text, i, cp);
    if (length > 0) return cp;
    length = 1;
    return 0xFFFD;
}

// The byte of cp when code page 437 shows it and the reader does not read
// it as a code; -1 otherwise.
int PlainByte(char32_t cp) {
    const int byte = cp437::FromCodePoint(cp);
    return byte >= 0 && !ControlStandIn(byte) ? byte : -1;
}

// A shortcode (":tada:") at text[i]: its length and the emoji's name.
size_t MatchShortcode(const std::string& text, size_t i, const char*& name) {
    constexpr size_t kLongestCode = 60;
    if (text[i] != ':') return 0;
    size_t end = i + 1;
    while (end < text.size() && end - i <= kLongestCode && IsShortcodeChar(text[end])) ++end;
    if (end == i + 1 || end >= text.size() || text[end] != ':') return 0;
    name = ShortcodeEmojiName(text.substr(i + 1, end - i - 1));
    return name ? end + 1 - i : 0;
}

}  // namespace

const char* TypographyFor(char32_t cp) {
    for (const Typography& t : kTypography) {
        if (t.cp == cp) return t.bytes;
    }
    return FullWidthAscii(cp);
}

// Blanks no line may break at.
bool IsNoBreakSpace(char32_t cp) { return cp == 0x00A0 || cp == 0x2007 || cp == 0x202F; }

// Keeps a reference to the text, so the string must outlive this object. CR LF counts as one line
// end, at its LF: the text a, CR, LF, b gives line starts 0 and 3. A text that ends in a line end
// gets a last empty line starting at its end.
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
    // The index of the first line start beyond the offset is the number, from 1, of the line that
    // holds the offset. Start 0 is in the list from the constructor on, so the number is at least
    // 1.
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
    from = std::min(from, text.size());  // a place reckoned from an HTML block's text may run past the end
    const size_t found = text.compare(from, utf8.size(), utf8) == 0 ? from : text.find(utf8, from);
    if (found == std::string::npos || found - from > kReach) return source_.PosAt(from);
    from = found + utf8.size();
    return source_.PosAt(found);
}

void CharMapper::Append(const std::string& text, size_t& from, Style style, Run& out, Kind kind) {
    const bool keepBlanks = kind == kCodeBlock;
    if (latinised_.run == &out && latinised_.end == out.size() && !text.empty() &&
        StartsWord(static_cast<uint8_t>(text[0]))) {
        AppendBytes(" ", out.back().pos, out.back().style, out);
        out.back().space = !latinised_.keepBlanks;
    }
    latinised_ = {};
    for (size_t i = 0; i < text.size();) {
        // Emoji first: a digit or a heart may start a sequence.
        const char* shortcode = nullptr;
        const size_t codeLength = kind != kProse ? 0 : MatchShortcode(text, i, shortcode);
        const EmojiMatch emoji = codeLength ? EmojiMatch{} : MatchEmoji(text, i);
        size_t length = 0;
        const char32_t cp = CodePointAt(text, i, length);
        if (codeLength > 0 || (emoji.length > 0 && (emoji.codePoints > 1 || (PlainByte(cp) < 0 && !TypographyFor(cp))))) {
            const size_t taken = codeLength ? codeLength : emoji.length;
            const SourcePos pos = Locate(text.substr(i, taken), from);
            AppendMapped(std::string("[") + (shortcode ? shortcode : emoji.name) + "]", pos, style, out);
            i += taken;
            continue;
        }
        if (cp >= 0x80 && PlainByte(cp) < 0 && !TypographyFor(cp) && !IsInvisible(cp) && !IsNoBreakSpace(cp) &&
            IsScriptLetter(cp)) {
            Transliterate(text, i, from, style, out, keepBlanks);
            continue;
        }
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
            sink_.Warn("no cp437 character", pos, Shown(cp) + " has no code page 437 character: shown as ?");
        } else if (const char standIn = ControlStandIn(byte)) {
            atom.byte = static_cast<uint8_t>(standIn);
            sink_.Warn("control glyph", pos,
                       Shown(cp) + " is the glyph of byte " + std::to_string(byte) +
                           ", a control code of the reader: shown as " + standIn);
        } else {
            atom.byte = static_cast<uint8_t>(byte);
        }
        out.push_back(atom);
    }
}

void CharMapper::AppendMapped(const std::string& text, SourcePos pos, Style style, Run& out) {
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        const char32_t cp = CodePointAt(text, i, length);
        i += length;
        const char* typography = TypographyFor(cp);
        std::string bytes = typography ? typography : "";
        if (bytes.empty() && PlainByte(cp) >= 0) bytes = std::string(1, static_cast<char>(PlainByte(cp)));
        if (bytes.empty() && cp >= 0x80) {
            // A letter of a name ("São Tomé") or of a transliteration that
            // ICU left as it was: its Latin letters, else '?'.
            for (char c : ToLatin(text.substr(i - length, length))) {
                if (c > ' ' && c < 0x7F) bytes += c;
            }
        }
        if (bytes.empty()) bytes = cp == ' ' ? " " : "?";
        for (char b : bytes) {
            Atom atom;
            atom.byte = static_cast<uint8_t>(b);
            atom.style = style;
            atom.pos = pos;
            out.push_back(atom);  // a name's blanks do not break
        }
    }
}

void CharMapper::Transliterate(const std::string& text, size_t& i, size_t& from, Style style, Run& out,
                               bool keepBlanks) {
    const size_t start = i;
    std::string script;
    size_t letters = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const size_t length = DecodeUtf8(text, i, cp);
        if (length == 0 || PlainByte(cp) >= 0 || TypographyFor(cp) || IsInvisible(cp) || !IsScriptLetter(cp) ||
            cp < 0x80 || (i > start && MatchEmoji(text, i).length > 0)) {
            break;
        }
        ++letters;
        if (script.empty()) script = ScriptName(cp);
        i += length;
    }
    if (i == start) {  // always a step on
        size_t length = 0;
        CodePointAt(text, i, length);
        i += length;
    }
    const std::string run = text.substr(start, i - start);
    const SourcePos pos = Locate(run, from);
    // Scripts written without blanks between words (Han, kana) meet Latin
    // words head on: a blank keeps the two apart. Latin letters cp437
    // lacks stand inside words of letters it has.
    const bool apart = script != "Latin" && !script.empty();
    const auto blank = [&] {
        AppendBytes(" ", pos, style, out);
        out.back().space = !keepBlanks;
    };
    if (apart && !out.empty() && EndsWord(out.back().byte)) blank();
    const size_t first = out.size();
    AppendMapped(ToLatin(run), pos, style, out);
    std::string shown;
    for (size_t k = first; k < out.size(); ++k) {
        out[k].space = out[k].byte == ' ' && !keepBlanks;  // words of the transliteration may wrap
        shown += cp437::Utf8(out[k].byte);
    }
    if (apart && i < text.size() && StartsWord(static_cast<uint8_t>(text[i]))) blank();
    // A word may follow in the next piece of text (a link's, a code span's).
    latinised_ = apart && i == text.size() ? LatinisedEnd{&out, out.size(), keepBlanks} : LatinisedEnd{};
    if (script.empty()) script = "other";
    auto tally = std::find_if(scripts_.begin(), scripts_.end(), [&](const auto& s) { return s.first == script; });
    if (tally == scripts_.end()) {
        scripts_.push_back({script, {0, pos, run, shown}});
        tally = scripts_.end() - 1;
    }
    tally->second.letters += letters;
}

void CharMapper::TellScripts() {
    for (const auto& [script, tally] : scripts_) {
        sink_.Warn("script " + script, tally.first,
                   WithThousands(tally.letters) + " " + script + (tally.letters == 1 ? " letter has" : " letters have") +
                       " no code page 437 character: written " +
                       (script == "Latin" ? "without their marks" : "in Latin letters") + ", as " +
                       Quoted(tally.example) + " -> " + Quoted(tally.latin));
    }
    scripts_.clear();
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
        sink_.Warn("not UTF-8", source_.PosAt(i), "byte 0x" + Hex(b) +
                                   (b == 0 ? " is no character: shown as ?"
                                           : " is not UTF-8: shown as ?; save the source as UTF-8"));
        ++i;
    }
}

std::string Slug(const std::string& text) {
    std::string slug;
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        const char32_t cp = CodePointAt(text, i, length);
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
