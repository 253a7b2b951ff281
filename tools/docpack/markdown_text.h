// The characters of a Markdown source as the reader gets them: code page 437
// bytes with styles and source positions, typography mapped, stand-ins with
// a warning for the rest, and the heading names that links use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "source.h"

namespace docpack::md {

// On screen every style is the highlight; on paper they differ.
enum class Style : uint8_t { kPlain, kBold, kUnderline, kHighlight };

// One column of a laid-out line, or a hidden link that takes no column.
struct Atom {
    uint8_t byte = ' ';
    Style style = Style::kPlain;
    SourcePos pos;
    int target = -1;         // >= 0: a link code to the line of anchor `target`
    bool space = false;      // a blank where a line may break
    bool lineBreak = false;  // a hard line break: ends the line, shows nothing
    bool address = false;    // of an address: one longer than a line stands alone on its rows
    bool key = false;        // a label's digit, chosen when the lines are numbered
    int keyGroup = -1;       // >= 0: a key that shows the digit of every other key of its group
    // A link that may be left without a key, where nine digits cannot go round.
    int keyed = -1;          // >= 0: of that link: its text, or (keyMark) what shows its key
    bool keyMark = false;    // the key and its link code and brackets, left out with no key
    bool entry = false;      // a key of a contents entry or a navigation link: given first
    bool leads = false;      // a link code before its text (no key): the text's style opens first
};
using Run = std::vector<Atom>;

// The source text, for turning the parser's byte positions into
// LINE:COLUMN (columns in characters, a byte-order mark not counted).
class SourceText {
public:
    explicit SourceText(const std::string& text);
    const std::string& Text() const { return text_; }
    // Byte offset of a parser position (line and byte column from 1); the
    // end of the text for positions the parser left at 0.
    size_t Offset(int line, int byteColumn) const;
    SourcePos PosAt(size_t offset) const;

private:
    const std::string& text_;
    std::vector<size_t> lineStarts_;
};

// Turns UTF-8 text into atoms, finding each character's place in the
// source from a cursor that only moves forward: code page 437 as it is,
// typography mapped, emoji and shortcodes named in brackets, other scripts
// in Latin letters (told once per script), '?' with a warning for the rest.
class CharMapper {
public:
    CharMapper(const SourceText& source, std::vector<Diagnostic>& diagnostics)
        : source_(source), sink_(diagnostics) {}

    // Appends text found in the source at or after offset `from`, which
    // moves past what was found. In prose blanks are breakable spaces and
    // shortcodes emoji; code has no shortcodes, and a code block's blanks
    // are kept as they stand.
    enum Kind { kProse, kInlineCode, kCodeBlock };
    void Append(const std::string& text, size_t& from, Style style, Run& out, Kind kind = kProse);
    // Text made by the layout (rules, labels): ASCII or code page 437 bytes
    // as they stand, placed at pos.
    static void AppendBytes(const std::string& bytes, SourcePos pos, Style style, Run& out);

    // Warnings for the invalid UTF-8 bytes of the whole source.
    void CheckEncoding();
    // One warning per script transliterated, at its first letter, with the
    // count; the tally starts again.
    void TellScripts();

private:
    struct ScriptTally {
        size_t letters = 0;
        SourcePos first;
        std::string example, latin;  // the first run and what the reader shows of it
    };

    // The position of cp's encoding at or after from, within a short reach.
    SourcePos Locate(const std::string& utf8, size_t& from) const;
    // A stand-in's or a transliteration's characters, at pos.
    void AppendMapped(const std::string& text, SourcePos pos, Style style, Run& out);
    // The letters from text[i] on that have no code page 437 byte, in Latin
    // as the reader shows them; i moves past them.
    void Transliterate(const std::string& text, size_t& i, size_t& from, Style style, Run& out, bool keepBlanks);

    // Where the last transliteration of a script written without blanks
    // ended, so that a word in the text appended next stands apart from it.
    struct LatinisedEnd {
        const Run* run = nullptr;
        size_t end = 0;
        bool keepBlanks = false;
    };

    const SourceText& source_;
    DiagnosticSink sink_;
    LatinisedEnd latinised_;
    std::vector<std::pair<std::string, ScriptTally>> scripts_;  // in the order first met
};

// The bytes that stand for typography code page 437 lacks (quotes, dashes,
// an ellipsis, arrows and signs); nullptr for any other code point.
const char* TypographyFor(char32_t cp);
// Blanks no line may break at.
bool IsNoBreakSpace(char32_t cp);

// The GitHub name of a heading's anchor, from its plain text (before the
// -1, -2 that tell equal headings apart).
std::string Slug(const std::string& text);

}  // namespace docpack::md
