// Markdown sources: what each snippet becomes, byte for byte; the menu of
// sections; the warnings and errors with their places; a few READMEs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "text_index.h"
#include "extract.h"
#include "markdown.h"
#include "host/cp437.h"
#include "support/files.h"

namespace docpack {
namespace {

using namespace std::string_literals;

// The text in build's own markup (a byte-exact round trip), CR as LF.
std::string Shown(const PackResult& r) {
    // The header line is still in front here, which the tests of the title rely on; Body takes it
    // off. After an error the packed text is empty.
    std::string s = WriteSource(r.text, r.colours);
    return s;
}

// The body: the text after its header line.
std::string Body(const PackResult& r) {
    const std::string s = Shown(r);
    // For a text without a line feed, npos + 1 wraps to 0 and the whole string comes back, so a
    // failed packing shows up as a mismatch and not as an exception.
    return s.substr(s.find('\n') + 1);
}

// n blanks as the text holds them: a tab for each 8 in a row.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n / 8), '\t') + std::string(static_cast<size_t>(n % 8), ' '); }

// The glyph is a string because a box character takes three bytes in UTF-8, which the fill
// constructor of std::string, working on single chars, cannot repeat. A count of 0 gives an empty
// string.
std::string R(const std::string& glyph, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += glyph;
    return s;
}

// Narrow by default, so that short snippets already wrap. Tests that call PackMarkdown with {} get
// the packer's own width instead, and their expected line and column numbers depend on that.
PackResult Pack(const std::string& markdown, int width = 40) {
    MarkdownOptions options;
    options.width = width;
    return PackMarkdown(markdown, options);
}

// The name t.md is made up for the test; the packer is handed only the text. An empty result means
// no diagnostic of any kind, neither warning nor error.
std::string Diagnostics(const PackResult& r) {
    std::string s;
    for (const Diagnostic& d : r.diagnostics) s += FormatDiagnostic("t.md", d) + "\n";
    return s;
}

// There is no field for diagnostics, as the loop requires every snippet in this table to pack
// without one. A snippet that ought to warn belongs in the table of CheckCase.
struct LayoutCase {
    const char* name;
    std::string markdown;
    std::string body;
};

TEST(MarkdownLayout, SnippetsBecomeTheseBytes) {
    const std::string rule40 = R("═", 40);
    // Widths to check an entry by: a level-2 heading is "══ Only one ", 12 columns, and 28
    // strokes, 40 in all. The table whose cells wrap is 2 blanks, three sides and cells of 5 and
    // 30, again 40. A tab in code goes to the next stop of the code itself, column 8, and the
    // block's indent of 4 comes on top, hence 12 blanks.
    const LayoutCase cases[] = {
        {"emphasis, strong, code; strikethrough highlighted as code is", "*a* **b** `c` ***d*** ~~e~~\n",
         "  {u}a{/u} {b}b{/b} {i}c{/i} {b}d{/b} {i}e{/i}\n"},
        {"the inner style wins and the outer comes back", "**a *b* c**\n", "  {b}a {/b}{u}b{/u}{b} c{/b}\n"},
        {"a style closes at the line end and opens again", "one **two three four five six seven eight nine ten eleven**\n",
         "  one {b}two three four five six seven{/b}\n  {b}eight nine ten eleven{/b}\n"},
        {"level 1: a double box, the text centred", "# Title\n\ntext\n",
         " ╔" + R("═", 37) + "╗\n ║" + Blanks(16) + "{b}Title{/b}" + Blanks(16) + "║\n ╚" + R("═", 37) +
             "╝\n\n  text\n"},
        {"level 2 without a menu: a rule, no number", "## Only one\n\ntext\n",
         "{b}══ Only one " + R("═", 28) + "{/b}\n\n  text\n"},
        {"level 3 underlined, level 4 bold", "### Sub part\n\n#### Deeper\n",
         "  {b}Sub part{/b}\n  ────────\n\n  {b}Deeper{/b}\n"},
        {"bullets by depth, tight", "- a\n- b\n  - c\n    - d\n- e\n", "  ∙ a\n  ∙ b\n    - c\n      · d\n  ∙ e\n"},
        {"numbers aligned right", "8. a\n9. b\n10. c\n", "   8. a\n   9. b\n  10. c\n"},
        {"a loose list keeps its blank lines", "1) a\n\n2) b\n", "  1) a\n\n  2) b\n"},
        {"list text hangs under the first word", "- one two three four five six seven eight nine ten eleven twelve\n",
         "  ∙ one two three four five six seven\n    eight nine ten eleven twelve\n"},
        {"code as written, tabs to stops of 8", "```\nif (x)\n\treturn;\n```\n", "    if (x)\n" + Blanks(12) + "return;\n"},
        {"code in a list item", "- item\n\n      indented code\n", "  ∙ item\n\n      indented code\n"},
        {"quotes ruled on the left, nested", "> a\n>\n> > b\n", "  │ a\n  │\n  │ │ b\n"},
        {"thematic break", "a\n\n---\n\nb\n", "  a\n\n  " + R("─", 38) + "\n\n  b\n"},
        {"table: box characters, bold header, alignment", "| a | b |\n|---|--:|\n| 1 | 22 |\n",
         "  ┌───┬────┐\n  │ {b}a{/b} │  {b}b{/b} │\n  ╞═══╪════╡\n  │ 1 │ 22 │\n  └───┴────┘\n"},
        {"table cells wrap; rows get rules between them then",
         "| key | value |\n|---|---|\n| x | one two three four five six seven eight |\n| y | z |\n",
         "  ┌─────┬" + R("─", 30) + "┐\n  │ {b}key{/b} │ {b}value{/b}" + Blanks(24) + "│\n  ╞═════╪" + R("═", 30) +
             "╡\n  │ x   │ one two three four five six  │\n  │     │ seven eight" + Blanks(18) + "│\n  ├─────┼" +
             R("─", 30) + "┤\n  │ y   │ z" + Blanks(28) + "│\n  └─────┴" + R("─", 30) + "┘\n"},
        {"addresses shown once; autolinks not twice",
         "[docs](https://x.org/d) and [again](https://x.org/d), <https://y.org>, www.z.org, me@x.org\n",
         "  docs <https://x.org/d> and again,\n  https://y.org, www.z.org, me@x.org\n"},
        {"typography", "“q” ‘s’ a–b a—b wait… → ← ⇒ • ©\n", "  \"q\" 's' a-b a─b wait... → ← => ∙ (c)\n"},
        {"no break at a non-breaking space",
         "aaaa bbbb cccc dddd eeee ffff gggg hhhh&nbsp;iiii\n",
         "  aaaa bbbb cccc dddd eeee ffff gggg\n  hhhh iiii\n"},
        {"hard breaks; tags of inline HTML go, their text stays", "a  \nb\\\nc<br>d <kbd>Esc</kbd>\n",
         "  a\n  b\n  c\n  d {i}Esc{/i}\n"},
    };
    for (const LayoutCase& c : cases) {
        const PackResult r = Pack(c.markdown);
        EXPECT_EQ(Body(r), c.body) << c.name;
        // This matters most for the typography snippet: curly quotes, dashes and arrows are
        // replaced by plain characters, and that must happen without a warning, unlike characters
        // which have no such replacement.
        EXPECT_EQ(Diagnostics(r), "") << c.name;
    }
}

TEST(MarkdownLayout, TheHeaderLineSaysWhoMayPrintAndTheTitle) {
    struct Case {
        const char* name;
        std::string markdown;
        // The header line begins with this character and the title follows it with no blank
        // between, so 'f' and the title a make "fa".
        char header;
        // Empty leaves the choice of the title to the packer; a value stands for --title and wins
        // over any heading. Both ways pass through the same mapping of characters, which the Лумен
        // entry shows.
        std::optional<std::string> title;
        std::string headerLine;
    };
    // Read together, the entries rank the sources of a title. A heading of level 1 comes first, in
    // Markdown or HTML, but several of them after the text count as sections when a logo opens the
    // document, and then the logo's alt text is taken. A linked picture is a badge and gives no
    // name. With none of these, the first heading of any level serves.
    const Case cases[] = {
        {"the first level-1 heading", "text\n\n# First *one*\n\n# Second\n", '#', {}, "#First one"},
        {"no level-1 heading: the first heading of any level", "### a\n\n## b\n", 'f', {}, "fa"},
        {"an HTML h1 is a level-1 heading", "<h1 align=\"center\">\n  <img src=\"l.png\"><br>Lumen\n</h1>\n\n# Install\n",
         '#', {}, "#Lumen"},
        {"an HTML h2 before any other heading", "### a\n\n<h2>Lumen <img alt=\"CI\" src=\"c.svg\"></h2>\n", '#', {},
         "#Lumen"},
        {"a heading of pictures only: their alt texts", "# ![Lumen](logo.png)\n", '#', {}, "#Lumen"},
        {"level-1 headings after the text are sections: a logo that opens the document names it",
         "![Quill](logo.png)\n\nA library.\n\n# Features\n\n# Examples\n", '#', {}, "#Quill"},
        {"an HTML logo, not a section's heading", "<p align=\"center\">\n  <img alt=\"Quill\" src=\"q.png\">\n</p>\n\n## Contact\n",
         '#', {}, "#Quill"},
        {"a linked picture first is a badge, no logo", "[![CI](ci.svg)](https://ci.org)\n\n## Contact\n", '#', {},
         "#Contact"},
        {"a level-1 heading after the text is the title when it is the only one", "Intro.\n\n# Quill\n\n## A\n",
         '#', {}, "#Quill"},
        {"emoji and other scripts as the heading shows them", "# 🚀 Ракета\n", '#', {}, "#[rocket] Raketa"},
        {"--title maps its characters too", "# Heading\n", '#', "Лумен ⚠️", "#Lumen [warning]"},
        {"--title wins, mapped", "# Heading\n", 'p', "Guide — “x”", "pGuide ─ \"x\""},
    };
    for (const Case& c : cases) {
        MarkdownOptions options;
        options.header = c.header;
        options.title = c.title;
        const std::string text = Shown(PackMarkdown(c.markdown, options));
        // Shown is used and not Body, which drops the very line under test. Had the text no line
        // feed, substr would take all of it.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.headerLine) << c.name;
    }
}

struct CheckCase {
    const char* name;
    std::string markdown;
    std::string diagnostics;
};

TEST(MarkdownChecks, WarningsAndErrorsArePlacedInTheSource) {
    std::string huge = "## A\n\n";
    for (int i = 0; i < 300; ++i) huge += "a line of forty bytes or so, give or take\n";
    huge += "\n## B\n\nshort\n";
    // Here the lines run out and not the bytes: 7,000 empty code lines cost little more than a
    // byte each and stay below 10,000. The parts in the message add up, 7,004 + 7 + 6 = 7,017,
    // which is 19 over 6,998.
    const std::string tall = "## A\n\nx\n\n## B\n\n```\n" + std::string(7000, '\n') + "```\n";
    // The snippet with a NUL needs its s suffix, since a string made from a plain literal would
    // end at that byte. In the one that is not UTF-8, the blank after \xE9 ends the escape; a hex
    // digit there would be read as part of it. Columns are characters: ⌘ stands at 3, after é and
    // a blank, though three bytes precede it.
    const CheckCase cases[] = {
        {"no code page 437 byte: columns in characters", "ab\n\né ⌘ x\n",
         "t.md:3:3: warning: ⌘ (U+2318) has no code page 437 character: shown as ?\n"},
        {"a control code's glyph (♥ is an emoji, named)", "# T ♥ ►\n",
         "t.md:1:7: warning: ► (U+25BA) is the glyph of byte 16, a control code of the reader: shown as >\n"},
        {"not UTF-8", "a \xE9 b\n", "t.md:1:3: warning: byte 0xE9 is not UTF-8: shown as ?; save the source as UTF-8\n"},
        {"a NUL byte", "a\0b\n"s, "t.md:1:2: warning: byte 0x00 is no character: shown as ?\n"},
        {"nesting deeper than the width leaves room for", std::string(40, '>') + " deep\n",
         "t.md:1:29: warning: nested too deep for the width: the deeper levels are not indented further\n"},
        {"a link to no heading", "# T\n\nsee [x](#nowhere)\n",
         "t.md:3:5: warning: a link to #nowhere, which no heading has: its text is kept, without a link\n"},
        {"HTML shown; a picture without alt text is told of once", "<div>\nhello <img src=\"x.png\">\n</div>\n\na <img src=\"x.png\"> b <!-- no -->\n",
         "t.md:2:7: warning: 2 pictures have no alt text (the text in ![...] or alt=\"...\"), which the reader shows "
         "in its place: nothing is shown\n"},
        {"a table too wide for the screen",
         "| a | b | c | d | e | f | g | h | i | j |\n|-|-|-|-|-|-|-|-|-|-|\n"
         "| word1 | word2 | word3 | word4 | word5 | word6 | word7 | word8 | word9 | word10 |\n",
         "t.md:1:1: warning: the table does not fit in 76 columns even with its cells wrapped: shown as a list, one "
         "row to an item\n"},
        {"a title wider than the title row", "x\n\n# " + std::string(81, 'T') + "\n",
         "t.md:3:1: warning: the title is wider than 80 columns: the title row shows the first 80; give a shorter "
         "one with --title\n"},
        {"over 10,000 bytes: by how much, and the largest parts", huge,
         "t.md:228:1: error: the text is 13,330 bytes, 3,330 over the 10,000 a reader holds; the largest parts: \"A\" "
         "13,057 bytes, \"the start (title, contents, introduction)\" 140, \"B\" 130\n"},
        {"over 6,998 lines", tall,
         "t.md:6991:1: error: the text is 7,017 lines, 19 over the 6,998 a reader holds; the longest parts: \"B\" "
         "7,004 lines, \"the start (title, contents, introduction)\" 7, \"A\" 6\n"},
    };
    for (const CheckCase& c : cases) {
        const PackResult r = PackMarkdown(c.markdown, {});
        EXPECT_EQ(Diagnostics(r), c.diagnostics) << c.name;
        // Ties the two together in both directions: a warning alone must leave the text in place,
        // and an error must leave none, so that a caller cannot write out half a document.
        EXPECT_EQ(r.text.empty(), r.HasErrors()) << c.name << ": an error writes nothing";
    }
}

// The body lines as shown (codes and link numbers hidden), at [1] onwards.
std::vector<std::string> LinesOf(const std::vector<uint8_t>& text) {
    // The one empty string takes index 0, so lines[k] is body line k, the numbering that link
    // targets and BodyLineAt use. Without it, every lookup below would be off by one.
    std::vector<std::string> lines(1);
    const TextIndex index = IndexText(text);
    // lineStarts counts from 0 and the body lines from 1: the line that starts at lineStarts[k]
    // becomes lines[k + 1].
    for (size_t k = 0; k < index.lastLine; ++k) {
        std::string line;
        // The end of the text is tested as well as the line end, for a last line that has none.
        for (size_t i = index.lineStarts[k]; i < text.size() && text[i] != kLineEnd; ++i) {
            // The digits behind a link code are its number and are not shown. The inner loop stops
            // on the last of them and the outer ++i steps past it. Text that began with a digit
            // right after the number would be swallowed too, which is why the packer sets such a
            // code further into the text, as in "2 {link #jay}for".
            if (text[i] == kLinkCode) {
                while (i + 1 < text.size() && IsDigit(text[i + 1])) ++i;
            } else if (!IsAttributeCode(text[i])) {
                line += cp437::Utf8(text[i]);
            }
        }
        // Empty lines are kept as well, or the numbers of all lines after them would no longer
        // match the targets.
        lines.push_back(line);
    }
    return lines;
}

TEST(MarkdownMenu, TheFirstPageListsTheSectionsAndEachEndsWithTheWayBack) {
    // No link stands in the text itself, and the expected contents then have no filler links
    // behind their two entries. The comparison covers the whole document, header line included.
    const PackResult r = Pack("# T\n\nIntro.\n\n## One\n\na\n\n## Two\n\nb\n");
    EXPECT_EQ(Shown(r),
              "#T\n ╔" + R("═", 37) + "╗\n ║" + Blanks(18) + "{b}T{/b}" + Blanks(18) + "║\n ╚" + R("═", 37) +
                  "╝\n\n  Intro.\n\n  {b}Contents{/b}\n     {b}1{link #one}{/b}  One\n     {b}2{link #two}{/b}  Two\n\n"
                  "  A digit opens its section, Alt and the\n  digit from anywhere; Home or Alt-0\n  comes back here.\n\n"
                  "{#one}{b}══ 1 ══ One " + R("═", 28) + "{/b}\n\n  a\n\n  Home or Alt-0: back to the contents.\n\n"
                  "{#two}{b}══ 2 ══ Two " + R("═", 28) + "{/b}\n\n  b\n\n  Home or Alt-0: back to the contents.\n");
}

TEST(MarkdownMenu, MoreThanNineSectionsTakeASecondPage) {
    std::string source = "# Big\n";
    // Eleven is more than the nine digits can open. The first page then lists sections 1 to 8 and
    // gives 9 to the second page, which lists the other three under 1 to 3.
    for (int s = 1; s <= 11; ++s) source += "\n## S" + std::to_string(s) + "\n\nt\n";
    const PackResult r = PackMarkdown(source, {});
    ASSERT_FALSE(r.HasErrors());
    const TextIndex index = IndexText(r.text);
    const std::vector<std::string> lines = LinesOf(r.text);
    // ASSERT, because the code below indexes the picks up to [8].
    ASSERT_EQ(index.menuPicks.size(), 9u);
    for (size_t n = 0; n < 8; ++n) {
        // rfind with position 0 tests for a prefix. The " ═" after the number keeps S1 from
        // matching S10 or S11. Unlike those of a menu with one page, these headings show no number
        // of their own before the title.
        EXPECT_EQ(lines[index.links[index.menuPicks[n]].target].rfind("══ S" + std::to_string(n + 1) + " ═", 0), 0u)
            << "Alt-" << n + 1 << " leads to line " << lines[index.links[index.menuPicks[n]].target];
    }
    // The ninth pick, at index 8, is Alt-9: it leads to a contents page and not to a section.
    const size_t page2 = index.links[index.menuPicks[8]].target;
    EXPECT_EQ(lines[page2], "  Contents, page 2") << "Alt-9";
    EXPECT_EQ(lines[page2 - 1], "") << "the page starts a screen of its own";
    // Its labels 1-3 open sections 9-11; those sections lead back to it with 9.
    size_t labels = 0, waysBack = 0;
    for (const LinkRef& link : index.links) {
        const size_t line = BodyLineAt(index, link.position);
        // The three lines right under the page's title. The distance from the title gives the
        // section: one line below it is 8 + 1, so S9, and three lines below it S11.
        if (line > page2 && line <= page2 + 3) {
            EXPECT_EQ(lines[link.target].rfind("══ S" + std::to_string(8 + (line - page2)) + " ═", 0), 0u)
                << lines[line];
            ++labels;
        } else if (lines[line].find("back to the contents.    9  Contents, page 2") != std::string::npos) {
            // The footer that names page 2 stands under sections 9 to 11 only; the eight before
            // them go back to the first page and need no such key.
            EXPECT_EQ(link.target, page2);
            ++waysBack;
        }
    }
    EXPECT_EQ(labels, 3u);
    // Both counts guard the loop: were no line to match, its checks would not run at all and the
    // test would pass without having looked at anything.
    EXPECT_EQ(waysBack, 3u);
}

TEST(MarkdownMenu, WhereTheMenuStandsAndWhenThereIsOne) {
    // With 200 letters the introduction is too long to stand before the menu, while the "hi" of
    // the first case is short enough.
    const std::string longIntro = "# T\n\n" + std::string(200, 'i') + "\n\n## A\n\n## B\n";
    struct Case {
        const char* name;
        std::string markdown;
        std::optional<bool> menu;
        // A line of the body, counted from 1. For the short introduction the box takes 1 to 3,
        // "hi" is 5 between two blank lines, "Contents" is 7 and the first entry 8. With the long
        // one, "Contents" moves up to 5 and the entry to 6.
        size_t firstPickLine;  // 0: no menu
    };
    const Case cases[] = {
        {"after a short introduction", "# T\n\nhi\n\n## A\n\n## B\n", {}, 8},
        {"after the title's box when the introduction is long", longIntro, {}, 6},
        {"first, with no title's box before it", std::string(600, 'i') + "\n\n## A\n\n## B\n", {}, 2},
        {"one level-2 heading: none", "## A\n", {}, 0},
        {"--menu: one all the same", "## A\n", true, 2},
        {"--no-menu", "## A\n\n## B\n", false, 0},
    };
    for (const Case& c : cases) {
        MarkdownOptions options;
        // Three states: empty lets the packer decide by the number of sections, true stands for
        // --menu and false for --no-menu.
        options.menu = c.menu;
        const PackResult r = PackMarkdown(c.markdown, options);
        const TextIndex index = IndexText(r.text);
        // The empty case is settled first, as menuPicks[0] does not exist without a menu.
        EXPECT_EQ(index.menuPicks.empty() ? 0 : BodyLineAt(index, index.links[index.menuPicks[0]].position),
                  c.firstPickLine)
            << c.name;
        // The footer under the sections and the menu must come and go together, since a way back
        // needs a contents to lead to.
        EXPECT_EQ(Shown(r).find("back to the contents") != std::string::npos, c.firstPickLine > 0) << c.name;
    }
}

// The entries of the first menu page as shown, and whether each pick
// leads to the line (or the box) of its heading.
TEST(MarkdownMenu, ListsTheTopLevelOfTheOutline) {
    const struct {
        const char* name;
        std::string markdown;
        // The level is found from the document and not fixed: level 2 in most cases, level 1 where
        // a logo gives the title, level 3 under a lone level-2 title. Headings outside that level
        // get no entry of their own.
        std::vector<std::string> entries;
    } cases[] = {
        {"level-2 headings, as most READMEs have them", "# T\n\n## A\n\n### a\n\n## B\n", {"A", "B"}},
        {"level-1 sections after a logo and an introduction, their level-2 parts in them",
         "![Quill](q.png)\n\nIntro.\n\n# Install\n\n## Linux\n\n## Mac\n\n# Usage\n", {"Install", "Usage"}},
        {"a level-2 title over level-3 sections", "Name\n----\n\nIntro.\n\n### Install\n\n### Usage\n",
         {"Install", "Usage"}},
        {"level-2 sections first: level-1 headings after them stay in the last", "# T\n\n## A\n\n## B\n\n# C\n\n# D\n",
         {"A", "B"}},
        {"level-3 headings before the level-2 sections stay in the introduction", "### x\n\n### y\n\n## A\n\n## B\n",
         {"A", "B"}},
    };
    for (const auto& c : cases) {
        const PackResult r = Pack(c.markdown);
        ASSERT_FALSE(r.HasErrors()) << c.name;
        const TextIndex index = IndexText(r.text);
        const std::vector<std::string> lines = LinesOf(r.text);
        std::vector<std::string> entries;
        for (size_t n = 0; n < index.menuPicks.size(); ++n) {
            const std::string& entry = lines[BodyLineAt(index, index.links[index.menuPicks[n]].position)];
            if (entry.rfind("     ", 0) != 0) continue;  // a filler of the picks
            // An entry is shown as five blanks, a digit, two blanks and the name. The search
            // starts at index 5 so as not to stop in the indent: in "     1  Usage" it finds the
            // blanks at 6, and the name begins at 8.
            entries.push_back(entry.substr(entry.find("  ", 5) + 2));
            const size_t target = index.links[index.menuPicks[n]].target;
            // The next line is joined on because a boxed heading has its target on the top edge,
            // with the words one line below. The bounds test covers a target on the last line.
            const std::string heading = lines[target] + (target + 1 < lines.size() ? lines[target + 1] : "");
            EXPECT_NE(heading.find(entries.back()), std::string::npos) << c.name << ": Alt-" << n + 1 << " leads to " << heading;
        }
        EXPECT_EQ(entries, c.entries) << c.name;
    }
}

TEST(MarkdownReadmes, PackWithinTheScreenAndEveryLinkLandsOnAHeading) {
    const struct {
        const char* path;
        std::string warnings;
    } readmes[] = {
        {"README.md", ""},
        {"tests/docpack/markdown/tool.md", ""},
        {"tests/docpack/markdown/library.md", ""},
        {"tests/docpack/markdown/wide.md",
         "t.md:9:1: warning: the table does not fit in 76 columns even with its cells wrapped: shown as a list, one "
         "row to an item\n"},
    };
    for (const auto& readme : readmes) {
        const std::string source = support::ReadFile(std::string(DOCREADER_SOURCE_DIR) + "/" + readme.path);
        MarkdownOptions options;
        options.colours.largest = BlockForm::Large;  // the project's README outgrew the classic block
        const PackResult r = PackMarkdown(source, options);
        // Checked before the ASSERT, so that when a README grows too large the report shows the
        // packer's message with the sizes, and not merely that there was an error.
        EXPECT_EQ(Diagnostics(r), readme.warnings) << readme.path;
        ASSERT_FALSE(r.HasErrors()) << readme.path;
        const TextIndex index = IndexText(r.text);
        const std::vector<std::string> lines = LinesOf(r.text);
        for (size_t k = 1; k < lines.size(); ++k) {
            size_t columns = 0;
            // Counts columns, not bytes. A tab is eight because the packer writes one for eight
            // blanks in a row, wherever they start. The bytes of a UTF-8 character after its first
            // have the top bits 10 and count nothing, so ═ with its three bytes is one column. The
            // mask also works where char is signed.
            for (char c : lines[k]) columns += c == '\t' ? 8 : (c & 0xC0) == 0x80 ? 0 : 1;
            EXPECT_LE(columns, 80u) << readme.path << ": line " << k;
        }
        for (const LinkRef& link : index.links) {
            ASSERT_TRUE(link.valid) << readme.path;
            // In these files a link may land only on a level-2 heading's rule or on a contents
            // page. A link added to one of them that goes to a level-3 heading would fail here,
            // though the packer allows it.
            EXPECT_TRUE(lines[link.target].rfind("══ ", 0) == 0 || lines[link.target].rfind("  Contents", 0) == 0)
                << readme.path << ": a link to line " << link.target << ": " << lines[link.target];
        }
        EXPECT_GE(index.menuPicks.size(), 2u) << readme.path;
    }
}

// READMEs written as real ones are (docs_preview_test follows every key,
// link and pick of them in docsim): what they are told, keys that stand
// apart from every other key within a screen, and as many links without a
// key, their link code right before their text, as the warning says.
TEST(MarkdownReadmes, FixturesAreToldWhatTheyLoseAndKeepTheirKeysApart) {
    const struct {
        const char* path;
        std::string warnings;
        size_t keyless;  // links with no key, where more than nine places are linked within 23 lines
    } readmes[] = {
        {"lumen.md",
         "t.md:2:3: warning: 1 picture has no alt text (the text in ![...] or alt=\"...\"), which the reader shows in "
         "its place: nothing is shown\n",
         0},
        {"quarry.md",
         "t.md:6:2: warning: 1 picture has no alt text (the text in ![...] or alt=\"...\"), which the reader shows in "
         "its place: nothing is shown\n"
         "t.md:14:6: warning: 2 links within the document have no digit key: more than nine places are linked "
         "within 23 lines; the reader shows their text highlighted, without a key, and a click on it follows them\n"
         "t.md:68:50: warning: 8 Greek letters have no code page 437 character: written in Latin letters, as "
         "Ελληνικά -> Ellenika\n"
         "t.md:68:68: warning: 7 Cyrillic letters have no code page 437 character: written in Latin letters, as "
         "Русский -> Russkij\n"
         "t.md:69:15: warning: 3 Han letters have no code page 437 character: written in Latin letters, as 日本語 -> "
         "ri ben yu\n",
         2},
        {"orbit.md",
         "t.md:17:5: warning: 2 links within the document have no digit key: more than nine places are linked "
         "within 23 lines; the reader shows their text highlighted, without a key, and a click on it follows them\n"
         "t.md:92:25: warning: 3 Han letters have no code page 437 character: written in Latin letters, as 王小明 -> "
         "wang xiao ming\n"
         "t.md:92:34: warning: 2 Latin letters have no code page 437 character: written without their marks, as ø -> "
         "o\n",
         2},
        {"atlas.md",
         "t.md:6:3: warning: 13 links within the document have no digit key: more than nine places are linked "
         "within 23 lines; the reader shows their text highlighted, without a key, and a click on it follows them\n",
         13},
    };
    for (const auto& readme : readmes) {
        const std::string path = std::string(DOCREADER_SOURCE_DIR) + "/tests/docpack/markdown/" + readme.path;
        const PackResult r = PackMarkdown(support::ReadFile(path), {});
        EXPECT_EQ(Diagnostics(r), readme.warnings) << readme.path;
        ASSERT_FALSE(r.HasErrors()) << readme.path;
        const TextIndex index = IndexText(r.text);
        // All nine are expected even in a file with fewer sections, since links in the text follow
        // the menu and would otherwise move up into its picks.
        EXPECT_EQ(index.menuPicks.size(), 9u) << readme.path;
        // Labels: a digit right before a link; two of one digit within 23
        // lines that lead to different lines make a crowded pair.
        struct Label {
            size_t line;
            uint8_t digit;
            uint32_t target;
        };
        std::vector<Label> labels;
        size_t keyless = 0;
        for (const LinkRef& link : index.links) {
            ASSERT_TRUE(link.valid) << readme.path;
            size_t p = link.position;
            while (p > 0 && IsAttributeCode(r.text[p - 1])) --p;
            // The loop above steps back over style codes, as a label may have one between digit
            // and link. A digit that is plain text in front of a link without a key would pass for
            // a label as well; the packer avoids that by moving the code, so that "v2Jay" has it
            // after the J.
            if (r.text[p - 1] >= '1' && r.text[p - 1] <= '9') {
                labels.push_back({BodyLineAt(index, link.position), r.text[p - 1], link.target});
            } else {
                // Its text follows it up to the next code (the fillers of the picks have none).
                bool text = false;
                // Starts behind the code and its number. What follows up to the line end or the
                // next code belongs to this link; a filler has only blanks there or nothing.
                for (size_t q = link.position + 1 + link.digits;
                     q < r.text.size() && r.text[q] != kLineEnd && r.text[q] != kLinkCode && !IsAttributeCode(r.text[q]);
                     ++q) {
                    text |= r.text[q] != ' ';
                }
                // Counted by link code, not by link. One without a key that wraps has a code on
                // each of its lines and would count twice here, while the warning counts it once.
                keyless += text ? 1 : 0;
            }
        }
        size_t crowded = 0;
        for (size_t b = 0; b < labels.size(); ++b) {
            for (size_t a = 0; a < b; ++a) {
                if (labels[a].digit == labels[b].digit && labels[a].target != labels[b].target &&
                    labels[b].line - labels[a].line < 23) {
                    ++crowded;
                    // One clash is enough to mark the later label, so the count is of labels with
                    // a conflict and not of pairs.
                    break;
                }
            }
        }
        EXPECT_EQ(crowded, 0u) << readme.path;
        // The packed text is held against the number in the warning above, so the packer can
        // neither drop a key unannounced nor announce more than it dropped.
        EXPECT_EQ(keyless, readme.keyless) << readme.path;
    }
}

}  // namespace
}  // namespace docpack
