// README snippets of the kinds real READMEs are written with, one or more
// for each thing GitHub shows that the layout must not lose or garble, and
// the exact document bytes each becomes (in build's markup, as extract
// writes it) with its warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract.h"
#include "markdown.h"

namespace docpack {
namespace {

// Entries fill these fields by position. As body and diagnostics are both strings, two swapped
// values still compile and only the comparison in the test shows the slip. A new field goes at the
// end, with a value in every entry where zero or empty would be wrong.
struct ReadmeCase {
    // One test runs the whole table, so this name, streamed into both failure messages, is what
    // tells which snippet went wrong. A bracketed remark in a name describes the wrong result that
    // the entry would catch, such as words running together in a table cell.
    const char* name;  // the item it shows, then what
    // Line ends are written out because the places in the diagnostics count from them, lines and
    // columns both from 1. A column is a character and not a byte: in the snippet of Greek,
    // Cyrillic and Han words, 日 is told at column 21, after 20 characters, though 35 bytes stand
    // before it.
    std::string markdown;
    // Codes such as {b}, {#a} and {link #a} take no columns, and a tab stands for eight blanks in
    // a row, not for a tab stop. So the right side of a box looks ragged here and is straight on
    // the screen. Worked for the title Tool: the box is 37 wide inside, 33 are left over, 16 go
    // before the word (two tabs) and 17 after it (two tabs and a blank).
    std::string body;         // the text after the header line
    // Empty means that the snippet must pack without a word. Otherwise there is one line for each
    // diagnostic, the last one also ended by a line feed, in the order the packer returns them.
    // One warning may stand for several places and carry their number: the 4 links without a key
    // in the snippet with ten headings are the three to Jay and the footnote's, told at the first
    // of them.
    std::string diagnostics;  // each as t.md:LINE:COLUMN: ...
    // An entry that left this out would get false, as C++ zeroes the members that an initializer
    // does not name, and would then be packed without its badges. That is why the entries that
    // want badges spell out true.
    bool badges;              // false: --no-badges
};

// Ten headings A to Jay, and the menu picks' fillers that lead to the first.
const std::string kTenHeadings =
    "{#a}  {b}A{/b}\n"
    "{link #a} {link #a} {link #a} {link #a} {link #a} {link #a} {link #a} {link #a} {link #a}\n"
    "{#b}  {b}B{/b}\n\n{#c}  {b}C{/b}\n\n{#d}  {b}D{/b}\n\n{#e}  {b}E{/b}\n\n{#f}  {b}F{/b}\n\n"
    "{#g}  {b}G{/b}\n\n{#h}  {b}H{/b}\n\n{#i}  {b}I{/b}\n\n{#jay}  {b}Jay{/b}\n\n";

// Three bodies begin with kTenHeadings. The string and this table are both built at program start,
// in the order they stand in the file, so the string must stay above the table: below it, the
// entries would copy a string that does not exist yet. How the nine digits are shared out is best
// seen where contents entries go first: Jay's list item stands last but takes 1, the links to A up
// to H take 2 to 9, and I, the tenth place within 23 lines, is left without a key.
const ReadmeCase kCases[] = {
        {"1 HTML: headings, paragraphs, styles, entities and <br>",
         "<h1 align=\"center\">Lumen</h1>\n\n<h2>A server</h2>\n\n<p>\n<b>Fast</b>, <em>small</em> &amp; <code>safe</code>.<br>\nNext line.\n</p>\n",
         " ╔═════════════════════════════════════╗\n"
         " ║\t\t{b}Lumen{/b}\t\t║\n"
         " ╚═════════════════════════════════════╝\n"
         "\n"
         "{b}══ A server ════════════════════════════{/b}\n"
         "\n"
         "  {b}Fast{/b}, {u}small{/u} & {i}safe{/i}.\n"
         "  Next line.\n",
         "", true},
        {"1 HTML: details shows its summary bold and its body; comments go",
         "<details>\n<summary>Linux</summary>\n\nRun <kbd>make</kbd>.\n\n</details>\n\n<!-- a comment -->\n",
         "  {b}Linux{/b}\n"
         "\n"
         "  Run {i}make{/i}.\n",
         "", true},
        {"1 HTML: lists and tables as Markdown's",
         "<ul><li>one</li><li>two</li></ul>\n\n<ol><li>first</li><li>second</li></ol>\n\n<table><tr><th>Key</th><th align=\"right\">Does</th></tr><tr><td>F1</td><td>help</td></tr></table>\n",
         "  ∙ one\n"
         "  ∙ two\n"
         "\n"
         "  1. first\n"
         "  2. second\n"
         "\n"
         "  ┌─────┬──────┐\n"
         "  │ {b}Key{/b} │ {b}Does{/b} │\n"
         "  ╞═════╪══════╡\n"
         "  │ F1  │ help │\n"
         "  └─────┴──────┘\n",
         "", true},
        {"1 HTML: </br> ends a line as <br> does, as browsers read it, in a table cell too (its words ran together)",
         "| [<img alt=\"Fox\" src=\"f.png\">](http://x.org)</br>Fox | b |\n|---|---|\n| 1 | 2 |\n",
         "  ┌─────┬───┐\n"
         "  │ {i}Fox{/i} │ {b}b{/b} │\n"
         "  │ {b}Fox{/b} │   │\n"
         "  ╞═════╪═══╡\n"
         "  │ 1   │ 2 │\n"
         "  └─────┴───┘\n",
         "", true},
        {"1 HTML: other elements keep their text, told once per name",
         "<video src=\"x.mp4\">A video</video> and <video>another</video>, <script>no()</script>done.\n",
         "  A video and another, done.\n",
         "t.md:1:1: warning: HTML <video> is not laid out: its text is kept (told once for all <video>)\n"
         "t.md:1:64: warning: HTML <script> is not laid out: its content is left out (told once for all <script>)\n", true},
        {"1 HTML: blocks with nothing to show leave no lines",
         "text\n\n<div align=\"center\">\n\n</div>\n\n<p align=\"center\">\n</p>\n\nmore\n",
         "  text\n"
         "\n"
         "  more\n",
         "", true},
        {"2 badges: a paragraph of linked pictures is one line of alt texts",
         "[![Version](https://img.x/v.svg)](https://pypi.x/tool)\n[![CI status](https://img.x/c.svg)](https://ci.x)\n[![License: MIT](https://img.x/l.svg)](LICENSE)\n\ntext\n",
         "  Version · CI status · License: MIT\n"
         "\n"
         "  text\n",
         "", true},
        {"2 badges: in HTML, and beside a heading's words",
         "# Tool <a href=\"https://ci.x\"><img alt=\"CI\" src=\"c.svg\"></a>\n\n<p align=\"center\">\n  <a href=\"https://ci.x\"><img src=\"c.svg\" alt=\"build\"></a>\n  <a href=\"https://cov.x\"><img src=\"v.svg\" alt=\"coverage 98%\"></a>\n</p>\n",
         " ╔═════════════════════════════════════╗\n"
         " ║\t\t{b}Tool{/b}\t\t ║\n"
         " ╚═════════════════════════════════════╝\n"
         "\n"
         "  CI\n"
         "\n"
         "  build · coverage 98%\n",
         "", true},
        {"2 badges: --no-badges leaves them out",
         "[![Version](https://img.x/v.svg)](https://pypi.x/tool) [![CI](https://img.x/c.svg)](https://ci.x)\n\ntext\n",
         "  text\n",
         "", false},
        {"2 pictures: alt text highlighted in the text; an empty one shows nothing, told once",
         "See ![the screen](shot.png) and ![](a.png) <img src=\"b.png\">.\n",
         "  See {i}the screen{/i} and .\n",
         "t.md:1:33: warning: 2 pictures have no alt text (the text in ![...] or alt=\"...\"), which the reader shows in its place: nothing is shown\n", true},
        {"2 pictures side by side among words are parted as badges are (their highlights ran into one)",
         "[![npm](n.svg)](https://npm.org) [![CI](c.svg)](https://ci.org) (English) ![a](a.png) ![](b.png) ![c](c.png)\n",
         "  {i}npm{/i} · {i}CI{/i} (English) {i}a{/i} · {i}c{/i}\n",
         "t.md:1:87: warning: 1 picture has no alt text (the text in ![...] or alt=\"...\"), which the reader shows in its place: nothing is shown\n", true},
        {"3 addresses: shown once; autolinks and addresses their text shows not twice",
         "[docs](https://x.org/d) and [again](https://x.org/d), <https://y.org>, www.z.org, [x.org](https://x.org), me@x.org\n",
         "  docs <https://x.org/d> and again,\n"
         "  https://y.org, www.z.org, x.org,\n"
         "  me@x.org\n",
         "", true},
        {"3 addresses: never broken; too long for the line, whole on the next; longer than a line, alone on rows cut after a slash",
         "See [the workflow](https://github.com/tokio-rs/tokio/actions?query=workflow%3ACI+branch%3Amaster) and [home](https://tokio.rs/a/b).\n",
         "  See the workflow\n"
         "  <https://github.com/tokio-rs/tokio/\n"
         "  actions?query=workflow%3ACI+\n"
         "  branch%3Amaster>\n"
         "  and home <https://tokio.rs/a/b>.\n",
         "", true},
        {"3 addresses: a file of the project shows none",
         "The [contributing page](./.github/CONTRIBUTING.md), the [docs](docs/) and the [licence](LICENSE).\n",
         "  The contributing page, the docs and\n"
         "  the licence.\n",
         "", true},
        {"3 addresses: a link in a heading shows its text alone",
         "## [Docs](https://docs.x.org/tool) and more\n\ntext\n",
         "{b}══ Docs and more ═══════════════════════{/b}\n"
         "\n"
         "  text\n",
         "", true},
        {"4 keys: a link to a heading shows its key, no digit twice within 23 lines",
         "## Step 2\n\nSee [step 2](#step-2), [the step](#step-2) and [this](#nowhere).\n",
         "{#step}{b}══ Step 2 ══════════════════════════════{/b}\n"
         "{link #step} {link #step} {link #step} {link #step} {link #step} {link #step} {link #step} {link #step} {link #step}\n"
         "  See step 2 [{b}1{link #step}{/b}], the step [{b}1{link #step}{/b}] and this.\n",
         "t.md:3:48: warning: a link to #nowhere, which no heading has: its text is kept, without a link\n", true},
        {"4 keys: a key takes a menu digit that goes where it goes; other links wait behind the menu's picks",
         "# Proj\n\nRead [Usage](#usage) first.\n\n## Install\n\nx\n\n## Usage\n\nSee [Install](#install).\n",
         " ╔═════════════════════════════════════╗\n"
         " ║\t\t{b}Proj{/b}\t\t ║\n"
         " ╚═════════════════════════════════════╝\n"
         "\n"
         "{#contents}  {b}Contents{/b}\n"
         "     {b}1{link #install}{/b}  Install\n"
         "     {b}2{link #usage}{/b}  Usage\n"
         "{link #contents} {link #contents} {link #contents} {link #contents} {link #contents} {link #contents} {link #contents}\n"
         "  A digit opens its section, Alt and the\n"
         "  digit from anywhere; Home or Alt-0\n"
         "  comes back here.\n"
         "\n"
         "  Read Usage [{b}2{link #usage}{/b}] first.\n"
         "\n"
         "{#install}{b}══ 1 ══ Install ════════════════════════{/b}\n"
         "\n"
         "  x\n"
         "\n"
         "  Home or Alt-0: back to the contents.\n"
         "\n"
         "{#usage}{b}══ 2 ══ Usage ══════════════════════════{/b}\n"
         "\n"
         "  See Install [{b}1{link #install}{/b}].\n"
         "\n"
         "  Home or Alt-0: back to the contents.\n",
         "", true},
        {"4 keys: a navigation bar above the title stands after the menu, whose entries stay the menu picks "
         "(the bar's links were the first, and the picks all led to the contents)",
         "<p><a href=\"#install\">Install</a> | <a href=\"#usage\">Usage</a></p>\n\n# Proj\n\n## Install\n\nx\n\n"
         "## Usage\n\ny\n",
         "{#contents}  {b}Contents{/b}\n"
         "     {b}1{link #install}{/b}  Install\n"
         "     {b}2{link #usage}{/b}  Usage\n"
         "{link #contents} {link #contents} {link #contents} {link #contents} {link #contents} {link #contents} {link #contents}\n"
         "  A digit opens its section, Alt and the\n"
         "  digit from anywhere; Home or Alt-0\n"
         "  comes back here.\n"
         "\n"
         "  Install [{b}1{link #install}{/b}] | Usage [{b}2{link #usage}{/b}]\n"
         "\n"
         " ╔═════════════════════════════════════╗\n"
         " ║\t\t{b}Proj{/b}\t\t ║\n"
         " ╚═════════════════════════════════════╝\n"
         "\n"
         "{#install}{b}══ 1 ══ Install ════════════════════════{/b}\n"
         "\n"
         "  x\n"
         "\n"
         "  Home or Alt-0: back to the contents.\n"
         "\n"
         "{#usage}{b}══ 2 ══ Usage ══════════════════════════{/b}\n"
         "\n"
         "  y\n"
         "\n"
         "  Home or Alt-0: back to the contents.\n",
         "", true},
        {"4 keys: more than nine places within a screen: links past the ninth show no key, their link code "
         "before their text, on each line of it, past digits that would run into its number or make a label; "
         "a footnote's number is '*'",
         "#### A\n#### B\n#### C\n#### D\n#### E\n#### F\n#### G\n#### H\n#### I\n#### Jay\n\n"
         "[A](#a), [B](#b), [C](#c), [D](#d), [E](#e), [F](#f), [G](#g), [H](#h), [I](#i), [2 for Jay](#jay), "
         "v2[Jay](#jay), *see [the one named Jay at the end](#jay) too* and a note[^n].\n\n[^n]: A note.\n",
         kTenHeadings +
         "  A [{b}1{link #a}{/b}], B [{b}2{link #b}{/b}], C [{b}3{link #c}{/b}], D [{b}4{link #d}{/b}], E [{b}5{link #e}{/b}],\n"
         "  F [{b}6{link #f}{/b}], G [{b}7{link #g}{/b}], H [{b}8{link #h}{/b}], I [{b}9{link #i}{/b}], {u}2 {link #jay}for{/u}\n"
         "  {u}{link #jay}Jay{/u}, v2{u}J{link #jay}ay{/u}, {u}see {/u}{b}{link #jay}the one named{/b}\n"
         "  {b}{link #jay}Jay at the end{/b}{u} too{/u} and a note[{u}{link #a-note}*{/u}].\n"
         "\n"
         "{#a-note}  [{b}*{/b}] A note.\n",
         "t.md:12:82: warning: 4 links within the document have no digit key: more than nine places are linked within "
         "23 lines; the reader shows their text highlighted, without a key, and a click on it follows them\n", true},
        {"4 keys: a table and a box keep their columns where a key is left out, blank before their side",
         "#### A\n#### B\n#### C\n#### D\n#### E\n#### F\n#### G\n#### H\n#### I\n#### Jay\n\n"
         "| Part | Where |\n|---|---|\n| one | [A](#a), [B](#b), [C](#c) |\n| two | [D](#d), [E](#e), [F](#f) |\n"
         "| three | [G](#g), [H](#h), [I](#i), [Jay](#jay) |\n\n> [!NOTE]\n> See [Jay](#jay) or [A](#a) too.\n",
         kTenHeadings +
         "  ┌───────┬────────────────────────────┐\n"
         "  │ {b}Part{/b}  │ {b}Where{/b}\t\t      │\n"
         "  ╞═══════╪════════════════════════════╡\n"
         "  │ one   │ A [{b}1{link #a}{/b}], B [{b}2{link #b}{/b}], C [{b}3{link #c}{/b}]\t│\n"
         "  ├───────┼────────────────────────────┤\n"
         "  │ two   │ D [{b}4{link #d}{/b}], E [{b}5{link #e}{/b}], F [{b}6{link #f}{/b}]\t│\n"
         "  ├───────┼────────────────────────────┤\n"
         "  │ three │ G [{b}7{link #g}{/b}], H [{b}8{link #h}{/b}], I [{b}9{link #i}{/b}],       │\n"
         "  │       │ {u}{link #jay}Jay{/u}\t\t\t│\n"
         "  └───────┴────────────────────────────┘\n"
         "\n"
         "  ┌─ Note ─────────────────────────────┐\n"
         "  │ See {u}{link #jay}Jay{/u} or A [{b}1{link #a}{/b}] too.\t      │\n"
         "  └────────────────────────────────────┘\n",
         "t.md:16:38: warning: 2 links within the document have no digit key: more than nine places are linked within "
         "23 lines; the reader shows their text highlighted, without a key, and a click on it follows them\n", true},
        {"4 keys: contents entries take digits before links in the text do",
         "#### A\n#### B\n#### C\n#### D\n#### E\n#### F\n#### G\n#### H\n#### I\n#### Jay\n\n"
         "See [A](#a), [B](#b), [C](#c), [D](#d), [E](#e), [F](#f), [G](#g), [H](#h) and [I](#i).\n\n- [Jay](#jay)\n",
         kTenHeadings +
         "  See A [{b}2{link #a}{/b}], B [{b}3{link #b}{/b}], C [{b}4{link #c}{/b}], D [{b}5{link #d}{/b}], E [{b}6{link #e}{/b}],\n"
         "  F [{b}7{link #f}{/b}], G [{b}8{link #g}{/b}], H [{b}9{link #h}{/b}] and {u}{link #i}I{/u}.\n"
         "\n"
         "  ∙ Jay [{b}1{link #jay}{/b}]\n",
         "t.md:12:80: warning: 1 link within the document has no digit key: more than nine places are linked within "
         "23 lines; the reader shows their text highlighted, without a key, and a click on it follows them\n", true},
        {"5 code: a line wider than the screen wraps at → and goes on indented",
         "```sh\ncurl --proto '=https' --tlsv1.2 -sSf https://sh.rustup.rs | sh -s -- -y --default-toolchain stable\n```\n",
         "    curl --proto '=https' --tlsv1.2 -sSf https://sh.rustup.rs | sh -s -- -y --d→\n"
         "      efault-toolchain stable\n",
         "", true},
        {"7 characters: emoji and shortcodes by name, in brackets",
         ":warning: Beta :+1: :not_a_code: 10:30 `:tada:` 📦 👍🏽 👩‍💻 🇩🇪 1️⃣ ❤️ ☺ ✔️ ©\n",
         "  [warning] Beta [thumbs up]\n"
         "  :not_a_code: 10:30 {i}:tada:{/i} [package]\n"
         "  [thumbs up] [woman technologist]\n"
         "  [flag: Germany] [keycap: 1]\n"
         "  [red heart] ☺ √ (c)\n",
         "", true},
        {"7 characters: other scripts in Latin letters, code page 437's Greek kept, one warning per script",
         "Σπάρτη, Привет мир, 日本語, Łódź, café, αβγ.\n",
         "  Σπarτe, Privet mir, ri ben yu, Lódz,\n"
         "  café, αßg.\n",
         "t.md:1:3: warning: 4 Greek letters have no code page 437 character: written in Latin letters, as άρ -> ar\n"
         "t.md:1:9: warning: 9 Cyrillic letters have no code page 437 character: written in Latin letters, as Привет -> Privet\n"
         "t.md:1:21: warning: 3 Han letters have no code page 437 character: written in Latin letters, as 日本語 -> ri ben yu\n"
         "t.md:1:26: warning: 2 Latin letters have no code page 437 character: written without their marks, as Ł -> L\n", true},
        {"7 characters: Chinese prose wraps between its words, stands apart from Latin words, digits, links and "
         "code beside it, its punctuation and full-width forms as ASCII; a warning shows what the reader shows",
         "使用Skype聊天，呼叫和状态。请参阅（可选）第2章：ＡＢＣ！一二三四五六七八九十一二三四五六七八九十。\n\n"
         "见[Teams](https://t.org)和`code`(x)。\n\n/ˈdiːnoʊ/\n",
         "  shi yong Skype liao tian, hu jiao he\n"
         "  zhuang tai. qing can yue (ke xuan) di\n"
         "  2 zhang: ABC! yi er san si wu liu qi\n"
         "  ba jiu shi yi er san si wu liu qi ba\n"
         "  jiu shi.\n"
         "\n"
         "  jian Teams <https://t.org> he {i}code{/i}(x).\n"
         "\n"
         "  /'di:no?/\n",
         "t.md:1:1: warning: 38 Han letters have no code page 437 character: written in Latin letters, as 使用 -> shi yong\n"
         "t.md:5:2: warning: 2 other letters have no code page 437 character: written in Latin letters, as ˈ -> '\n"
         "t.md:5:8: warning: 1 Latin letter has no code page 437 character: written without their marks, as ʊ -> ?\n",
         true},
        {"front matter of a docs page: its lines as written (it was a level-2 heading, one of the menu's)",
         "---\ntitle: Install\nnav_order: 2\n---\n# Install\n\nRun it.\n",
         "    title: Install\n"
         "    nav_order: 2\n"
         "\n"
         " ╔═════════════════════════════════════╗\n"
         " ║\t       {b}Install{/b}\t       ║\n"
         " ╚═════════════════════════════════════╝\n"
         "\n"
         "  Run it.\n",
         "", true},
        {"no front matter: a rule with a blank line under it stays a rule",
         "---\n\nNot: front matter\n\n---\n",
         "  ──────────────────────────────────────\n"
         "\n"
         "  Not: front matter\n"
         "\n"
         "  ──────────────────────────────────────\n",
         "", true},
        {"8 alerts: a box with the label",
         "> [!WARNING]\n> Version 2 drops **Node 14**.\n>\n> Upgrade first.\n",
         "  ┌─ Warning ──────────────────────────┐\n"
         "  │ Version 2 drops {b}Node 14{/b}.\t   │\n"
         "  │\t\t\t\t    │\n"
         "  │ Upgrade first.\t\t     │\n"
         "  └────────────────────────────────────┘\n",
         "", true},
        {"8 strikethrough highlighted; task boxes ░ to do, ■ done",
         "- [ ] write\n- [x] ~~test~~\n\n1. [x] numbered\n",
         "  ░ write\n"
         "  ■ {i}test{/i}\n"
         "\n"
         "  1. ■ numbered\n",
         "", true},
        {"8 footnotes: numbered notes at the end of their section, the number their key",
         "## A\n\nA claim[^a] and another[^b], the claim again[^a].\n\n## B\n\nText.\n\n[^a]: The first.\n[^b]: The *second*.\n",
         "{#contents}  {b}Contents{/b}\n"
         "     {b}1{link #a}{/b}  A\n"
         "     {b}2{link #b}{/b}  B\n"
         "{link #contents} {link #contents} {link #contents} {link #contents} {link #contents} {link #contents} {link #contents}\n"
         "  A digit opens its section, Alt and the\n"
         "  digit from anywhere; Home or Alt-0\n"
         "  comes back here.\n"
         "\n"
         "{#a}{b}══ 1 ══ A ══════════════════════════════{/b}\n"
         "\n"
         "  A claim[{b}3{link #the-first}{/b}] and another[{b}4{link #the-second}{/b}], the claim\n"
         "  again[{b}3{link #the-first}{/b}].\n"
         "\n"
         "{#the-first}  [{b}3{/b}] The first.\n"
         "\n"
         "{#the-second}  [{b}4{/b}] The {u}second{/u}.\n"
         "\n"
         "  Home or Alt-0: back to the contents.\n"
         "\n"
         "{#b}{b}══ 2 ══ B ══════════════════════════════{/b}\n"
         "\n"
         "  Text.\n"
         "\n"
         "  Home or Alt-0: back to the contents.\n",
         "", true},
};

// Whole texts are compared, so a moved blank, a style code on the other side of a word or a
// reworded warning fails here. A wanted change of the layout therefore means new expected bytes in
// each entry it touches, and in the tables of markdown_test.cpp, which pin many of the same forms.
TEST(MarkdownReadmeSnippets, BecomeTheseBytes) {
    // Taken by reference, as a copy would duplicate three strings for each entry. Both checks in
    // the loop are EXPECT and not ASSERT, so a snippet that fails hides neither its own
    // diagnostics nor the snippets after it.
    for (const ReadmeCase& c : kCases) {
        // What is not set below keeps its default. The menu is thus left to the packer: a lone
        // level-2 heading gets no contents, while Install and Usage together do. Where such a
        // snippet also has links in its text, the two entries are followed by seven links with no
        // text, so that the first nine links all belong to the menu and none of the text's own
        // becomes a pick.
        MarkdownOptions options;
        // The expected bytes hold for this width only. A title's box is a blank, a corner, 37
        // strokes and a corner, 40 in all; a level-2 rule also ends at column 40; text starts at
        // column 3. Code is not held to it: the curl line is cut at 80 columns, which are four
        // blanks, 75 characters and the →, and its rest goes on after six blanks.
        options.width = 40;
        // With false, a paragraph that holds nothing but badges goes together with the blank line
        // after it, so the body of that snippet starts at once with its text.
        options.badges = c.badges;
        // The source goes in as a string, without a file name, which is why t.md appears only
        // where the diagnostics are formatted. Text and diagnostics come from the same run, so the
        // two checks below speak of one result.
        const PackResult r = PackMarkdown(c.markdown, options);
        // In the packed text a link is a code with a number behind it. Written back as markup it
        // names its target, as in {link #step}, so the expected bodies can be read and need no
        // line numbers, which would shift with each line added above a heading.
        const std::string text = WriteSource(r.text, r.colours);
        // The header line is cut off here, since markdown_test.cpp checks it in a test of its own.
        // Should the text be empty because packing failed, find gives npos, npos + 1 wraps to 0
        // and substr returns the empty string, so the case is reported as a mismatch and nothing
        // is thrown.
        EXPECT_EQ(text.substr(text.find('\n') + 1), c.body) << c.name;
        // Declared inside the loop so that it starts empty for each snippet; outside it, the
        // warnings of one would be counted against the next.
        std::string told;
        // FormatDiagnostic gives a line without its end, so the line feed is added here, as the
        // expected strings have it. Joining everything into one string checks number, order, place
        // and wording at once, and a diagnostic nobody expected fails as surely as one that does
        // not come.
        for (const Diagnostic& d : r.diagnostics) told += FormatDiagnostic("t.md", d) + "\n";
        // Some losses show only here. The link to #nowhere leaves its plain word in the body,
        // which looks the same as if the source had held no link at all; the warning is what
        // proves that the packer noticed.
        EXPECT_EQ(told, c.diagnostics) << c.name;
    }
}

}  // namespace
}  // namespace docpack
