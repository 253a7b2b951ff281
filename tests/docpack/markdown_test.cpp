// Markdown sources: what each snippet becomes, byte for byte; the menu of
// sections; the warnings and errors with their places; a few READMEs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "block.h"
#include "commands.h"
#include "extract.h"
#include "markdown.h"

namespace docpack {
namespace {

// The text in build's own markup (a byte-exact round trip), CR as LF.
std::string Shown(const PackResult& r) {
    std::string s = WriteSource(r.text, r.colours);
    return s;
}

// The body: the text after its header line.
std::string Body(const PackResult& r) {
    const std::string s = Shown(r);
    return s.substr(s.find('\n') + 1);
}

std::string R(const std::string& glyph, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += glyph;
    return s;
}

PackResult Pack(const std::string& markdown, int width = 40) {
    MarkdownOptions options;
    options.width = width;
    return PackMarkdown(markdown, options);
}

std::string Diagnostics(const PackResult& r) {
    std::string s;
    for (const Diagnostic& d : r.diagnostics) s += FormatDiagnostic("t.md", d) + "\n";
    return s;
}

struct LayoutCase {
    const char* name;
    std::string markdown;
    std::string body;
};

TEST(MarkdownLayout, SnippetsBecomeTheseBytes) {
    const std::string rule40 = R("═", 40);
    const LayoutCase cases[] = {
        {"emphasis, strong, code; strikethrough keeps its marks", "*a* **b** `c` ***d*** ~~e~~\n",
         "  {u}a{/u} {b}b{/b} {i}c{/i} {b}d{/b} ~~e~~\n"},
        {"the inner style wins and the outer comes back", "**a *b* c**\n", "  {b}a {/b}{u}b{/u}{b} c{/b}\n"},
        {"a style closes at the line end and opens again", "one **two three four five six seven eight nine ten eleven**\n",
         "  one {b}two three four five six seven{/b}\n  {b}eight nine ten eleven{/b}\n"},
        {"level 1: a double box, the text centred", "# Title\n\ntext\n",
         " ╔" + R("═", 37) + "╗\n ║" + R(" ", 16) + "{b}Title{/b}" + R(" ", 16) + "║\n ╚" + R("═", 37) +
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
        {"code as written, tabs to stops of 8", "```\nif (x)\n\treturn;\n```\n", "    if (x)\n            return;\n"},
        {"code in a list item", "- item\n\n      indented code\n", "  ∙ item\n\n      indented code\n"},
        {"quotes ruled on the left, nested", "> a\n>\n> > b\n", "  │ a\n  │\n  │ │ b\n"},
        {"thematic break", "a\n\n---\n\nb\n", "  a\n\n  " + R("─", 38) + "\n\n  b\n"},
        {"table: box characters, bold header, alignment", "| a | b |\n|---|--:|\n| 1 | 22 |\n",
         "  ┌───┬────┐\n  │ {b}a{/b} │  {b}b{/b} │\n  ╞═══╪════╡\n  │ 1 │ 22 │\n  └───┴────┘\n"},
        {"table cells wrap; rows get rules between them then",
         "| key | value |\n|---|---|\n| x | one two three four five six seven eight |\n| y | z |\n",
         "  ┌─────┬" + R("─", 30) + "┐\n  │ {b}key{/b} │ {b}value{/b}" + R(" ", 24) + "│\n  ╞═════╪" + R("═", 30) +
             "╡\n  │ x   │ one two three four five six  │\n  │     │ seven eight                  │\n  ├─────┼" +
             R("─", 30) + "┤\n  │ y   │ z                            │\n  └─────┴" + R("─", 30) + "┘\n"},
        {"a heading link is the reader's link after a digit label, else text",
         "## Step 2\n\nSee [step 2](#step-2) or [the step](#step-2).\n",
         "{b}══ Step 2 " + R("═", 30) + "{/b}\n\n  See step 2{link 1} or the step.\n"},
        {"a digit after a link's number is kept apart", "## A\n\n[part 1](#a)2\n",
         "{b}══ A " + R("═", 35) + "{/b}\n\n  part 1{link 1}{/i}2\n"},
        {"addresses shown once; autolinks not twice",
         "[docs](https://x.org/d) and [again](https://x.org/d), <https://y.org>, www.z.org, me@x.org\n",
         "  docs <https://x.org/d> and again,\n  https://y.org, www.z.org, me@x.org\n"},
        {"pictures show their alt text", "![a picture](p.png) ![](q.png)\n", "  [picture: a picture] [picture]\n"},
        {"typography", "“q” ‘s’ a–b a—b wait… → ← ⇒ • ©\n", "  \"q\" 's' a-b a─b wait... → ← => ∙ (c)\n"},
        {"no break at a non-breaking space",
         "aaaa bbbb cccc dddd eeee ffff gggg hhhh&nbsp;iiii\n",
         "  aaaa bbbb cccc dddd eeee ffff gggg\n  hhhh iiii\n"},
        {"hard breaks; tags of inline HTML go, their text stays", "a  \nb\\\nc<br>d <kbd>Esc</kbd>\n",
         "  a\n  b\n  c\n  d Esc\n"},
    };
    for (const LayoutCase& c : cases) {
        const PackResult r = Pack(c.markdown);
        EXPECT_EQ(Body(r), c.body) << c.name;
        EXPECT_EQ(Diagnostics(r), "") << c.name;
    }
}

TEST(MarkdownLayout, TheHeaderLineSaysWhoMayPrintAndTheTitle) {
    struct Case {
        const char* name;
        std::string markdown;
        char header;
        std::optional<std::string> title;
        std::string headerLine;
    };
    const Case cases[] = {
        {"the first level-1 heading", "text\n\n# First *one*\n\n# Second\n", '#', {}, "#First one"},
        {"no level-1 heading: no title", "## a\n", 'f', {}, "f"},
        {"--title wins, mapped", "# Heading\n", 'p', "Guide — “x”", "pGuide ─ \"x\""},
    };
    for (const Case& c : cases) {
        MarkdownOptions options;
        options.header = c.header;
        options.title = c.title;
        const std::string text = Shown(PackMarkdown(c.markdown, options));
        EXPECT_EQ(text.substr(0, text.find('\n')), c.headerLine) << c.name;
    }
}

}  // namespace
}  // namespace docpack
