// The shipped documents and Markdown READMEs in docsim: every menu pick and
// every digit label lands on the line it promises, the line whose text names
// what the entry says.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "block_writer.h"
#include "edited_source.h"
#include "extract.h"
#include "markdown.h"
#include "host/cp437.h"
#include "markup.h"
#include "support/files.h"
#include "support/run.h"
#include "text_index.h"

namespace docpack {
namespace {

// A body line as the page renderer shows it: codes and link digits hidden,
// tabs as 8 blanks, cut at column 80, trailing blanks dropped.
std::string ShownLine(const std::vector<uint8_t>& text, size_t start) {
    std::string row;
    int column = 0;
    for (size_t i = start; i < text.size() && text[i] != kLineEnd && column < kScreenColumns; ++i) {
        const uint8_t b = text[i];
        if (b == kLinkCode) {
            while (i + 1 < text.size() && IsDigit(text[i + 1])) ++i;
        } else if (b == kTab) {
            for (int k = 0; k < 8 && column < kScreenColumns; ++k, ++column) row += ' ';
        } else if (!IsAttributeCode(b)) {
            row += cp437::Utf8(b);
            ++column;
        }
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

// The text of a line as shown, from its start up to byte `end`.
std::string ShownBefore(const std::vector<uint8_t>& text, size_t start, size_t end) {
    std::vector<uint8_t> part(text.begin() + static_cast<long>(start), text.begin() + static_cast<long>(end));
    part.push_back(kLineEnd);
    return ShownLine(part, 0);
}

// The shown text a link leads, the pointer's link text: from the link's
// digits up to the next attribute code, link code or line end.
std::string LinkText(const std::vector<uint8_t>& text, const LinkRef& link) {
    size_t end = link.position + 1 + link.digits;
    while (end < text.size() && text[end] != kLineEnd && text[end] != kLinkCode && !IsAttributeCode(text[end])) ++end;
    return ShownBefore(text, link.position, end);
}

// The column (1-based) the renderer draws text[p] at, on the row of the
// line that starts at start.
int ColumnOf(const std::vector<uint8_t>& text, size_t start, size_t p) {
    int column = 1;
    for (size_t i = start; i < p; ++i) {
        if (text[i] == kLinkCode) {
            while (i + 1 < p && IsDigit(text[i + 1])) ++i;
        } else if (text[i] == kTab) {
            column += 8;
        } else if (!IsAttributeCode(text[i])) {
            ++column;
        }
    }
    return column;
}

// What a link promises: the words after it (a menu entry), up to a double
// blank or the line end, or its link text; for a key after a link's text
// ("Install [3]"), the word before the key; for a footnote's number
// ("text[3]"), the note "[3]".
std::string Promise(const std::vector<uint8_t>& text, const TextIndex& index, const LinkRef& link) {
    size_t digit = link.position;
    while (digit > 0 && IsAttributeCode(text[digit - 1])) --digit;
    size_t bracket = digit > 0 ? digit - 1 : 0;
    while (bracket > 0 && IsAttributeCode(text[bracket - 1])) --bracket;
    size_t close = link.position + 1 + link.digits;
    while (close < text.size() && IsAttributeCode(text[close])) ++close;
    if (bracket > 0 && text[bracket - 1] == '[' && close < text.size() && text[close] == ']') {
        size_t ahead = bracket - 1;  // the byte before the '['
        while (ahead > 0 && IsAttributeCode(text[ahead - 1])) --ahead;
        if (ahead == 0 || text[ahead - 1] != ' ') return "[" + std::string(1, static_cast<char>(text[digit - 1])) + "]";
        const std::string words = ShownBefore(text, index.lineStarts[BodyLineAt(index, link.position) - 1], bracket - 1);
        return words.substr(words.find_last_of(' ') + 1);
    }
    const std::string linkText = LinkText(text, link);
    std::string after = linkText.find_first_not_of(' ') != std::string::npos ? linkText : ShownLine(text, link.position);
    const size_t from = after.find_first_not_of(" :.-");
    if (from == std::string::npos) return "";
    after = after.substr(from);
    return after.substr(0, after.find("  "));
}

// A digit the reader takes for a label: '1'..'9' right before a link code,
// attribute codes between; shown unless it is one of a link's own digits.
struct Label {
    size_t line;
    uint8_t digit;
    size_t link;  // index into TextIndex::links
    bool shown;
};

std::vector<Label> Labels(const std::vector<uint8_t>& text, const TextIndex& index) {
    std::vector<Label> labels;
    for (size_t k = 0; k < index.links.size(); ++k) {
        size_t p = index.links[k].position;
        while (p > index.bodyStart && IsAttributeCode(text[p - 1])) --p;
        if (p == index.bodyStart || text[p - 1] < '1' || text[p - 1] > '9') continue;
        size_t first = p - 1;
        while (first > index.bodyStart && IsDigit(text[first - 1])) --first;
        const bool linkDigits = first > index.bodyStart && text[first - 1] == kLinkCode;
        labels.push_back({BodyLineAt(index, p - 1), text[p - 1], k, !linkDigits});
    }
    return labels;
}

// What each digit key follows with top line `top`, as the reader's digit
// search finds it: the first label of the digit from the top line's start
// to its 24th line end (the 23 rows and the line below them); an index
// into TextIndex::links, SIZE_MAX for none.
std::array<size_t, 10> DigitLinks(const std::vector<uint8_t>& text, const TextIndex& index, size_t top) {
    std::array<size_t, 10> found;
    found.fill(SIZE_MAX);
    size_t ends = 0;
    for (size_t p = index.lineStarts[top - 1]; p < text.size(); ++p) {
        if (text[p] == kLineEnd && ++ends > 23) break;
        if (text[p] < '1' || text[p] > '9' || found[text[p] - '0'] != SIZE_MAX) continue;
        size_t q = p + 1;
        while (q < text.size() && IsAttributeCode(text[q])) ++q;
        if (q == text.size() || text[q] != kLinkCode) continue;
        for (size_t k = 0; k < index.links.size(); ++k) {
            if (index.links[k].position == q) found[text[p] - '0'] = k;
        }
    }
    return found;
}

// The top line that brings a line onto the screen, as near the top as the
// last page allows.
size_t TopFor(const TextIndex& index, size_t line) {
    return line > 23 ? 1 + std::min(line - 1, index.lastLine - 23) : 1;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class ShippedDocument : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string doc = Document();
        const std::string source = support::ReadFile(std::string(DOCREADER_SOURCE_DIR) + "/" + doc);
        // Either form, as patch with no reader named chooses.
        MarkdownOptions options;
        options.colours.largest = BlockForm::Large;
        PackResult r = IsMarkdownName(doc) ? PackMarkdown(source, options) : PackSource(source, options.colours);
        ASSERT_FALSE(r.HasErrors()) << doc;
        if (doc != GetParam()) {
            // Its extracted source with lines added above every target: each
            // link must still land on the line it landed on before.
            const TextIndex before = IndexText(r.text);
            for (const LinkRef& link : before.links) {
                landingBefore_.push_back(ShownLine(r.text, before.lineStarts[link.target - 1]));
            }
            r = PackSource(AddLinesAboveTargets(WriteSource(r.text, r.colours)), options.colours);
            ASSERT_FALSE(r.HasErrors()) << GetParam();
            ASSERT_GT(IndexText(r.text).lastLine, before.lastLine) << "no line added";
        }
        text_ = r.text;
        index_ = IndexText(text_);
        blockPath_ = dir_.Path("doc.blk");
        const std::vector<uint8_t> block = MakeBlock(text_, r.colours, ChooseForm(text_, false));
        dir_.Write("doc.blk", std::string(block.begin(), block.end()));
    }

    // The document the parameter names: "extracted FILE" is FILE edited.
    std::string Document() const {
        const std::string param = GetParam();
        return param.rfind("extracted ", 0) == 0 ? param.substr(10) : param;
    }

    // The 25 rows of the last screen docsim shows after the keys.
    std::vector<std::string> Screen(const std::string& keys) {
        const std::string command = std::string(DOCSIM) + " --keys '" + keys + "' " + blockPath_;
        const std::string output = support::Run({{DOCSIM, "--keys", keys, blockPath_}}).out;
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        size_t header = lines.size();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("--- ", 0) == 0) header = i;
        }
        std::vector<std::string> rows;
        for (size_t i = header + 1; i < lines.size() && rows.size() < 25; ++i) rows.push_back(TrimRight(lines[i]));
        EXPECT_EQ(rows.size(), 25u) << command << "\n" << output;
        rows.resize(25);
        return rows;
    }

    // Expects row 2 to show the link's target, and that line (or the two
    // under it, a box's text) to hold its promise.
    void ExpectLanding(const std::string& keys, const LinkRef& link) {
        ASSERT_TRUE(link.valid);
        std::string target = ShownLine(text_, index_.lineStarts[link.target - 1]);
        const std::vector<std::string> rows = Screen(keys);
        EXPECT_EQ(rows[1], target) << GetParam() << ": keys " << keys << " should show line " << link.target;
        if (!landingBefore_.empty()) {
            EXPECT_EQ(rows[1], landingBefore_[static_cast<size_t>(&link - index_.links.data())])
                << GetParam() << ": keys " << keys << " land elsewhere than before the lines were added";
        }
        if (target.find("\xE2\x95\x94") != std::string::npos && link.target + 1 < index_.lastLine) {  // ╔
            target += " " + ShownLine(text_, index_.lineStarts[link.target]);
        }
        const std::string promise = Promise(text_, index_, link);
        EXPECT_FALSE(promise.empty()) << GetParam() << ": the link at line " << BodyLineAt(index_, link.position)
                                      << " names nothing";
        EXPECT_NE(Lower(target).find(Lower(promise)), std::string::npos)
            << GetParam() << ": \"" << promise << "\" leads to line " << link.target << ": " << target;
    }

    std::vector<uint8_t> text_;
    TextIndex index_;
    std::vector<std::string> landingBefore_;  // edited documents: each link's line before the edit
    support::TempDir dir_{"docpack-preview"};
    std::string blockPath_;
};

TEST_P(ShippedDocument, OpensWithItsTitleAndFirstPage) {
    const std::vector<std::string> rows = Screen("");
    EXPECT_NE(rows[0].find(ShownLine(text_, 1)), std::string::npos) << rows[0];
    for (size_t line = 1; line <= 23 && line <= index_.lastLine; ++line) {
        EXPECT_EQ(rows[line], ShownLine(text_, index_.lineStarts[line - 1])) << "line " << line;
    }
}

TEST_P(ShippedDocument, EveryMenuPickLandsWhereItSays) {
    for (size_t n = 0; n < index_.menuPicks.size(); ++n) {
        ExpectLanding("Alt-" + std::to_string(n + 1), index_.links[index_.menuPicks[n]]);
    }
}

TEST_P(ShippedDocument, EveryDigitLabelLandsWhereItSays) {
    size_t labels = 0;
    for (const LinkRef& link : index_.links) {
        size_t p = link.position;
        while (p > index_.bodyStart && IsAttributeCode(text_[p - 1])) --p;
        if (p == index_.bodyStart || text_[p - 1] < '1' || text_[p - 1] > '9') continue;
        ++labels;
        // Bring the label's line to the top (or as near as the last page allows).
        const size_t line = BodyLineAt(index_, link.position);
        std::string keys;
        if (line > 23) {
            const size_t downs = std::min(line - 1, index_.lastLine - 23);
            for (size_t k = 0; k < downs; ++k) keys += "Down ";
        }
        keys += static_cast<char>(text_[p - 1]);
        ExpectLanding(keys, link);
    }
    EXPECT_GT(labels, 0u) << "a numbered menu";
}

// On every screen the reader can show, each key shown beside a link
// follows that link's line: no other label of its digit before it on the
// screen leads elsewhere, and no link's own digits make a label.
TEST_P(ShippedDocument, EveryKeyOnEveryScreenLeadsWhereItsLabelSays) {
    const std::vector<Label> labels = Labels(text_, index_);
    for (const Label& label : labels) {
        EXPECT_TRUE(label.shown) << GetParam() << ": a link's number makes a label " << label.digit << " at line "
                                 << label.line;
    }
    size_t wrong = 0;
    for (size_t top = 1; top <= index_.lastLine; ++top) {
        const std::array<size_t, 10> follows = DigitLinks(text_, index_, top);
        for (const Label& label : labels) {
            if (!label.shown || label.line < top || label.line > top + 22) continue;
            const LinkRef& shown = index_.links[label.link];
            const LinkRef& taken = index_.links[follows[label.digit - '0']];
            if (taken.target == shown.target || ++wrong > 5) continue;
            ADD_FAILURE() << GetParam() << ": with line " << top << " on top, key " << label.digit
                          << " beside the link at line " << label.line << " to line " << shown.target
                          << " follows the one at line " << BodyLineAt(index_, taken.position) << " to line "
                          << taken.target;
        }
    }
    EXPECT_EQ(wrong, 0u) << GetParam() << ": keys that lead elsewhere than their labels say";
}

// The reader's digit keys, from the top of every page, do what the search
// above finds: the landing line, or no move for a digit with no label.
TEST_P(ShippedDocument, DigitKeysFollowWhatTheSearchFinds) {
    for (size_t top = 1; top <= index_.lastLine; top += 23) {
        const size_t shownTop = std::min(top, index_.lastLine > 23 ? index_.lastLine - 22 : 1);
        std::string keys;
        for (size_t k = 1; k < shownTop; ++k) keys += "Down ";
        const std::vector<std::string> screen = Screen(keys);
        const std::array<size_t, 10> follows = DigitLinks(text_, index_, shownTop);
        for (int d = 1; d <= 9; ++d) {
            const std::string pressed = keys + static_cast<char>('0' + d);
            const std::string expected = follows[d] == SIZE_MAX
                                             ? screen[1]
                                             : ShownLine(text_, index_.lineStarts[index_.links[follows[d]].target - 1]);
            EXPECT_EQ(Screen(pressed)[1], expected) << GetParam() << ": keys " << pressed;
        }
    }
}

// A link with no key beside it is followed by a click on its text, and
// that text names where it leads.
TEST_P(ShippedDocument, EveryLinkWithoutAKeyLandsWhereItsTextSays) {
    const std::vector<Label> labels = Labels(text_, index_);
    for (size_t k = 0; k < index_.links.size(); ++k) {
        const LinkRef& link = index_.links[k];
        const bool labelled = std::any_of(labels.begin(), labels.end(), [&](const Label& l) { return l.link == k; });
        if (labelled) continue;
        const size_t line = BodyLineAt(index_, link.position);
        if (LinkText(text_, link).find_first_not_of(' ') == std::string::npos) {
            // Only the menu picks' fillers, on a line that shows nothing, have neither.
            EXPECT_EQ(ShownLine(text_, index_.lineStarts[line - 1]), "")
                << GetParam() << ": the link at line " << line << " has neither a key nor a text to click";
            continue;
        }
        const size_t top = TopFor(index_, line);
        std::string keys;
        for (size_t d = 1; d < top; ++d) keys += "Down ";
        size_t first = link.position + 1 + link.digits;
        while (text_[first] == ' ') ++first;
        const int column = ColumnOf(text_, index_.lineStarts[line - 1], first);
        keys += "--click " + std::to_string(column) + "," + std::to_string(line - top + 2);
        ExpectLanding(keys, link);
    }
}

TEST_P(ShippedDocument, AltZeroReturnsToTheMenu) {
    if (index_.menuPicks.empty()) GTEST_SKIP();
    const std::vector<std::string> menu = Screen("");
    for (size_t n = 1; n <= index_.menuPicks.size(); ++n) {
        EXPECT_EQ(Screen("Alt-" + std::to_string(n) + " Alt-0"), menu) << "Alt-" << n << " then Alt-0";
    }
}

// gtest takes no slashes or dots in these names, so the path itself can't serve. Names must also
// be unique: a third document here needs its own case in the lambda, or it would be called Notes
// as well.
INSTANTIATE_TEST_SUITE_P(Docs, ShippedDocument, ::testing::Values("docs/guide.txt", "docs/notes.txt"),
                         [](const auto& info) {
                             return std::string(info.param).find("guide") != std::string::npos ? "Guide" : "Notes";
                         });

// The guide's extracted source with lines added above its targets.
INSTANTIATE_TEST_SUITE_P(Extracted, ShippedDocument, ::testing::Values("extracted docs/guide.txt"),
                         [](const auto&) { return std::string("GuideWithLinesAdded"); });

// The project's README, one of more than nine sections (two menu pages),
// and READMEs written as real ones are: titles and badges in HTML,
// contents lists, footnotes, more than nine sections, and more places
// linked within a screen than there are digits (atlas: a navigation bar
// and a long contents list beside the menu).
INSTANTIATE_TEST_SUITE_P(Markdown, ShippedDocument,
                         ::testing::Values("README.md", "tests/docpack/markdown/library.md",
                                           "tests/docpack/markdown/lumen.md", "tests/docpack/markdown/quarry.md",
                                           "tests/docpack/markdown/orbit.md", "tests/docpack/markdown/atlas.md"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name = name.substr(name.find_last_of('/') + 1);
                             name = name.substr(0, name.find('.'));
                             name[0] = static_cast<char>(name[0] >= 'a' ? name[0] - 32 : name[0]);
                             return name == "README" ? std::string("Readme") : name;
                         });

}  // namespace
}  // namespace docpack
