// The source format: what each snippet becomes, and where each fault is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup.h"
#include "text_index.h"

namespace docpack {
namespace {

using namespace std::string_literals;

// Small sources go through PackSource, and the results are held against tables: the packed bytes,
// the colours, the anchors and the diagnostics with their line and column. Byte results are
// compared in a printable form, so that a failure shows control codes legibly. Diagnostic cases
// share one checker, which looks for a message by its kind and part of its wording, and then
// checks its place. One case also feeds the packed text to IndexText, tying the anchor lines to
// the link targets read back from the bytes.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Space to tilde stand as they are and other bytes become two hex digits in angle brackets, so
// "abc\r" shows as abc<0D>.
std::string Show(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (uint8_t b : bytes) {
        if (b >= 32 && b < 127) {
            out += static_cast<char>(b);
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "<%02X>", b);
            out += hex;
        }
    }
    return out;
}

struct ByteCase {
    const char* name;
    std::string source;
    // A C++ hex escape takes in as many hex digits as follow it, so the tables split literals such
    // as "\x0f" "2"; joined, they would name one byte 0xF2. The row holding a zero byte needs the
    // s suffix, since a plain literal would be cut off at that zero.
    std::string expected;
    bool raw = false;
};

TEST(SourceFormat, SnippetsBecomeTheseBytes) {
    const ByteCase cases[] = {
        {"final line end added", "abc", "abc\r"},
        {"LF and CR LF become CR", "a\r\nb\nc\n", "a\rb\rc\r"},
        {"a lone CR ends a line too", "a\rb", "a\rb\r"},
        {"empty source, empty text", "", ""},
        {"empty lines", "\n\n\n", "\r\r\r"},
        {"attribute markup", "{u}x{/u}{b}y{/b}{i}z{/i}", "\x03x\x04\x06y\x05\x10z\x11\r"},
        {"numbered link", "{link 2}\nB", "\x0f" "2\rB\r"},
        {"link keeps its digits as written", "{link 02}\nB", "\x0f" "02\rB\r"},
        {"forward link to an anchor", "go {link #t}\nx\n{#t}T", "go \x0f" "3\rx\rT\r"},
        {"anchor alone on its line", "{link #t}\n{#t}\n", "\x0f" "2\r\r"},
        {"raw bytes", "{x8A}{x00}{xff}{x0F}9", "\x8a\x00\xff\x0f" "9\r"s},
        {"braces", "{{} a}b {{{{", "{} a}b {{\r"},
        {"glyphs of low bytes", "☺▲⌂◙§", "\x01\x1e\x7f\x0a\x15\r"},
        {"box drawing, shades, accents", "═║╔░▓é£", "\xcd\xba\xc9\xb0\xb2\x82\x9c\r"},
        {"tab", "\tx", "\tx\r"},
        {"header with control glyphs shown in the title", "fT ♥☼►\nb", "fT \x03\x0f\x10\rb\r"},
        {"header markup", "#a{{b\n", "#a{b\r"},
        {"end stops the text", "abc{end}rest ♥ {bad", "abc"},
        {"end after a line end", "abc\n{end}\n", "abc\r"},
        {"byte-order mark", "\xEF\xBB\xBF" "ab", "ab\r"},
        {"typography as Markdown maps it", "‘a’ “b” –—… \u00a0\u2007\u202f© •", "'a' \"b\" -\xc4...    (c) \x07\r"},
        {"colour markup takes no byte", "{status 9F}x{normal 1f}", "x\r"},
        {"digit label before a link", "3{b}{link 1}{/b}", "3\x06\x0f" "1\x05\r"},
        {"raw bytes as they stand", "a\r\nb\x03\x0f" "1\nc", "a\rb\x03\x0f" "1\rc", true},
        {"raw: a lone CR stays", "a\rb\n", "a\rb\r", true},
        {"raw: braces are bytes", "{u}\n", "{u}\r", true},
    };
    for (const ByteCase& c : cases) {
        PackOptions options;
        options.raw = c.raw;
        const PackResult r = PackSource(c.source, options);
        // These sources must pass without even a warning, so any diagnostic fails the case.
        for (const Diagnostic& d : r.diagnostics) ADD_FAILURE() << c.name << ": " << d.message;
        EXPECT_EQ(Show(r.text), Show(Bytes(c.expected))) << c.name;
    }
}

TEST(SourceFormat, ColoursFromMarkupAndOptions) {
    PackResult r = PackSource("x\n", {});
    EXPECT_TRUE(r.colours == Colours{});
    r = PackSource("x{status 9F}{highlight 0x1e}\n", {});
    EXPECT_EQ(r.colours.status, 0x9F);
    // The source names no normal colour, so setting the other two must leave this one at 0x1F.
    EXPECT_EQ(r.colours.normal, 0x1F);
    EXPECT_EQ(r.colours.highlight, 0x1E);
    PackOptions options;
    options.status = 0x70;
    r = PackSource("x{status 9F}\n", options);
    EXPECT_EQ(r.colours.status, 0x70) << "the command line wins";
}

TEST(SourceFormat, AnchorsAndMenuPicksInTheSummaryData) {
    const PackResult r = PackSource("#Title\n1{link #b}\n{#b}B\n", {});
    ASSERT_FALSE(r.HasErrors());
    ASSERT_EQ(r.anchors.size(), 1u);
    EXPECT_EQ(r.anchors[0].line, 2u) << "body lines count after the header";
    const TextIndex index = IndexText(r.text);
    ASSERT_EQ(index.menuPicks.size(), 1u);
    EXPECT_EQ(index.links[0].target, 2u);
    EXPECT_TRUE(index.links[0].valid);
}

struct DiagnosticCase {
    const char* name;
    std::string source;
    int line;
    // Places are counted from 1 in the source, header line included: the bad link in "#\n{link 2}"
    // is at 2:1 although its message counts one body line. Columns count characters, not UTF-8
    // bytes or screen columns, so in "é {u" the brace is at column 3, and ten tabs put the next
    // character at column 11.
    int column;
    bool warning;
    // Part of the expected message. When it is null, the line, column and warning fields are not
    // looked at.
    const char* says;
    bool raw = false;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The source gives a diagnostic that says c.says at its place, and no
// error when it is a warning; or none at all when c.says is null.
void ExpectDiagnostic(const DiagnosticCase& c) {
    PackOptions options;
    options.raw = c.raw;
    const PackResult r = PackSource(c.source, options);
    // This has to come before the search below, since find must not be given a null pointer.
    if (!c.says) {
        for (const Diagnostic& d : r.diagnostics) ADD_FAILURE() << c.name << ": " << d.message;
        return;
    }
    const Diagnostic* found = nullptr;
    for (const Diagnostic& d : r.diagnostics) {
        // The place is left out of the match on purpose: a right message at a wrong place is then
        // reported as a wrong line or column, not as missing. The first match wins, and other
        // diagnostics may stand beside it.
        if (!found && d.warning == c.warning && d.message.find(c.says) != std::string::npos) found = &d;
    }
    // A failed ASSERT returns from this function only, so the caller's loop goes on to the
    // remaining cases.
    ASSERT_NE(found, nullptr) << c.name << ": no diagnostic saying " << c.says
                              << (r.diagnostics.empty() ? "" : "; the first says " + r.diagnostics[0].message);
    const Diagnostic& d = *found;
    EXPECT_EQ(d.pos.line, c.line) << c.name << ": " << d.message;
    EXPECT_EQ(d.pos.column, c.column) << c.name << ": " << d.message;
    // A warning case fails if its source also gives an error, whatever that error says.
    EXPECT_EQ(r.HasErrors(), !c.warning) << c.name;
    if (!c.warning) {
        EXPECT_TRUE(r.text.empty()) << c.name << ": no text after an error";
    }
}

TEST(SourceChecks, EachFaultAtItsLineAndColumn) {
    const DiagnosticCase cases[] = {
        {"text over 10,000 bytes", Repeat("a", 10000), 1, 10001, false, "1 over"},
        {"text over by more", Repeat("abcdefghi\n", 1001), 1001, 1, false, "10,010 bytes, 10 over"},
        {"too many body line ends", Repeat("\n", 6999), 6999, 1, false, "6,998"},
        {"header line ends do not count", "#\n" + Repeat("\n", 6998), 0, 0, false, nullptr},
        {"an unterminated last line counts as a line end", Repeat("\n", 6998) + "x{end}", 6999, 1,
         false, "6,998"},
        {"no code page 437 byte", "ab€", 1, 3, false, "U+20AC"},
        {"a control character", "a\x07", 1, 2, false, "U+0007"},
        {"underline glyph", "x ♦", 1, 3, false, "{/u}"},
        {"bold glyph", "♠", 1, 1, false, "{b}"},
        {"italic glyph", "\n ►", 2, 2, false, "{i}"},
        {"link glyph", "☼", 1, 1, false, "{link N}"},
        {"tab glyph", "○", 1, 1, false, "tab"},
        {"line end glyph in the title", "f♪", 1, 2, false, "line end"},
        {"unknown markup", "ab {bold}", 1, 4, false, "unknown markup {bold}"},
        {"open brace", "é {u", 1, 3, false, "left open"},
        {"bad raw byte", "{x8}", 1, 1, false, "two hex digits"},
        {"link names nothing", "{link}", 1, 1, false, "names no line"},
        {"unknown anchor", "\n  {link #nowhere}", 2, 3, false, "{#nowhere}"},
        {"anchor twice", "{#a}\n{#a}", 2, 1, false, "defined twice"},
        {"anchor in the header", "p{#a}\n", 1, 2, false, "header"},
        {"highlight markup in the header", "#T {b}x{/b}\n", 1, 4, false, "would show ♠"},
        {"link in the header", "fT {link 1}\nx", 1, 4, false, "put it in the body"},
        {"link to line 0", "{link 0}", 1, 1, false, "from 1 to 1"},
        {"link past the last line", "a\n{link 3}", 2, 1, false,
         "past the last body line (2); name a line from 1 to 2"},
        {"link past the last line under a header", "#\n{link 2}", 2, 1, false, "(1)"},
        {"digit right after a link", "{link 1}2", 1, 9, false, "digit right after"},
        {"header over 255 bytes", "#" + Repeat("a", 255), 1, 256, false, "over 255"},
        {"header without line end", "fTitle{end}", 1, 1, false, "no line end"},
        {"marker in the text", "ab{x05}ZZZZZ", 1, 3, false, "marker"},
        {"colour given twice", "{status 90}{status 9F}", 1, 12, false, "twice"},
        {"bad colour", "{normal 1G}", 1, 1, false, "hex"},
        {"not UTF-8", "ab\xff", 1, 3, false, "not UTF-8"},
        {"wide line", Repeat("x", 81), 1, 81, true, "wider than 80"},
        {"80 columns is fine", Repeat("x", 80), 0, 0, true, nullptr},
        {"tabs count 8", Repeat("\t", 10) + "x", 1, 11, true, "wider than 80"},
        {"codes and link digits take no column", "{link 1}{u}" + Repeat("x", 80) + "{/u}", 0, 0,
         true, nullptr},
        {"wide title", "f" + Repeat("t", 81), 1, 82, true, "title"},
        {"tenth link in lines 1-99", Repeat("{link 1}\n", 9) + "a {link 1}", 10, 3, true,
         "tenth link"},
        {"a tenth link on line 100 is fine", Repeat("{link 1}\n", 9) + Repeat("\n", 90) + "{link 1}",
         0, 0, true, nullptr},
        {"raw link without digits", "a\x0f\n", 1, 2, false, "no line number", true},
        {"raw link past the end", "\x0f" "5\n", 1, 1, false, "past the last body line", true},
        {"raw link of too many digits", "\x0f" + Repeat("0", 28) + "1\n", 1, 1, false,
         "more than 28 digits", true},
    };
    for (const DiagnosticCase& c : cases) ExpectDiagnostic(c);
}

// Likely mistakes build still takes, each a warning at its place: highlights
// left open or closed out of order, colours of one digit, colours that hide
// the text on a colour display or a terminal of 8 colours.
TEST(MarkupLint, LikelyMistakesAreWarnedAtTheirPlace) {
    const DiagnosticCase cases[] = {
        {"open where the paragraph ends", "a {b}bold\nmore\n\nnext", 1, 3, true,
         "{b} is still open where its paragraph ends (line 2): the highlight runs on; close it with {/b}"},
        {"a line of blanks ends a paragraph", "{u}a\n \t \nb{/u}", 1, 1, true, "where its paragraph ends (line 1)"},
        {"open at the end of the text", "x\n{i}it", 2, 1, true, "{i} is still open at the end of the text"},
        {"open at {end}", "x {b}y{end}", 1, 3, true, "at the end of the text"},
        {"one highlight over the lines of a paragraph", "{b}a\nb{/b}\n\nc", 0, 0, true, nullptr},
        {"closed out of order", "{u}{b}x{/u}{/b}", 1, 8, true,
         "{/u} closes {u} while {b}, opened after it at 1:4, is still open: on screen both end here; close {/b} first"},
        {"closed in order", "{u}{b}x{/b}{/u} {i}{/i}", 0, 0, true, nullptr},
        {"one hex digit", "x{status 1}", 1, 2, true,
         "{status 1}: one hex digit, read as 01 (blue on black); write both, as {status 01} or {status 10}"},
        {"one hex digit after 0x", "{normal 0xF}", 1, 1, true, "read as 0F (white on black)"},
        {"text the colour of its background", "\n{normal 11}", 2, 1, true,
         "{normal 11}: blue on blue: the text cannot be seen"},
        {"text as bright as its background", "{highlight 32}", 1, 1, true,
         "{highlight 32}: green on cyan: the text can hardly be seen (contrast 1.1:1)"},
        {"hidden on a terminal of 8 colours only", "{status 91}", 1, 1, true,
         "{status 91}: blue on light blue: a terminal of 8 colours shows light blue as blue, where the text "
         "cannot be seen"},
        {"the colours of the builds and the schemes read", "{status 90}{normal 1F}{highlight 6E}", 0, 0, true, nullptr},
        {"black on dark grey reads, light grey behind it on 8 colours", "{status 80}", 0, 0, true, nullptr},
    };
    for (const DiagnosticCase& c : cases) ExpectDiagnostic(c);
}

TEST(SourceChecks, EveryErrorIsReportedNotJustTheFirst) {
    // Three different kinds of fault, one to a line: a refused glyph, unknown markup and a link
    // past the end. None may hide the others, and they must come in source order.
    const PackResult r = PackSource("♥\n{zz}\n{link 99}\n", {});
    ASSERT_EQ(r.diagnostics.size(), 3u);
    EXPECT_EQ(r.diagnostics[0].pos.line, 1);
    EXPECT_EQ(r.diagnostics[1].pos.line, 2);
    EXPECT_EQ(r.diagnostics[2].pos.line, 3);
    // rfind with start 0 can match only at the beginning, so this tests that the formatted text
    // starts with file, line, column and severity.
    EXPECT_EQ(FormatDiagnostic("doc.txt", r.diagnostics[1]).rfind("doc.txt:2:1: error: ", 0), 0u);
}

}  // namespace
}  // namespace docpack
