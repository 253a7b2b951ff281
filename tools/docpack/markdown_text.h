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
// source from a cursor that only moves forward.
class CharMapper {
public:
    CharMapper(const SourceText& source, std::vector<Diagnostic>& diagnostics)
        : source_(source), diagnostics_(diagnostics) {}

    // Appends text found in the source at or after offset `from`, which
    // moves past what was found. Blanks become breakable spaces unless
    // `keepBlanks` (code blocks).
    void Append(const std::string& text, size_t& from, Style style, Run& out, bool keepBlanks = false);
    // Text made by the layout (rules, labels): ASCII or code page 437 bytes
    // as they stand, placed at pos.
    static void AppendBytes(const std::string& bytes, SourcePos pos, Style style, Run& out);

    // Warnings for the invalid UTF-8 bytes of the whole source.
    void CheckEncoding();

private:
    void Warn(SourcePos pos, std::string message) {
        diagnostics_.push_back({pos, true, std::move(message)});
    }
    // The position of cp's encoding at or after from, within a short reach.
    SourcePos Locate(const std::string& utf8, size_t& from) const;

    const SourceText& source_;
    std::vector<Diagnostic>& diagnostics_;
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
