// The shipped documents and Markdown READMEs in docsim: every menu pick and
// every digit label lands on the line it promises, the line whose text names
// what the entry says.
#include <gtest/gtest.h>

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

// What a link promises: the words after it (a menu entry), up to a double
// blank or the line end; for a key after a link's text ("Install [3]"), the
// word before the key; for a footnote's number ("text[3]"), the note "[3]".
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
    std::string after = ShownLine(text, link.position);
    const size_t from = after.find_first_not_of(" :.-");
    if (from == std::string::npos) return "";
    after = after.substr(from);
    return after.substr(0, after.find("  "));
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

TEST_P(ShippedDocument, AltZeroReturnsToTheMenu) {
    if (index_.menuPicks.empty()) GTEST_SKIP();
    const std::vector<std::string> menu = Screen("");
    for (size_t n = 1; n <= index_.menuPicks.size(); ++n) {
        EXPECT_EQ(Screen("Alt-" + std::to_string(n) + " Alt-0"), menu) << "Alt-" << n << " then Alt-0";
    }
}

INSTANTIATE_TEST_SUITE_P(Docs, ShippedDocument, ::testing::Values("docs/guide.txt", "docs/notes.txt"),
                         [](const auto& info) {
                             return std::string(info.param).find("guide") != std::string::npos ? "Guide" : "Notes";
                         });

// The guide's extracted source with lines added above its targets.
INSTANTIATE_TEST_SUITE_P(Extracted, ShippedDocument, ::testing::Values("extracted docs/guide.txt"),
                         [](const auto&) { return std::string("GuideWithLinesAdded"); });

// The project's README, one of more than nine sections (two menu pages),
// and three READMEs written as real ones are: titles and badges in HTML,
// contents lists, footnotes, more than nine sections.
INSTANTIATE_TEST_SUITE_P(Markdown, ShippedDocument,
                         ::testing::Values("README.md", "tests/docpack/markdown/library.md",
                                           "tests/docpack/markdown/lumen.md", "tests/docpack/markdown/quarry.md",
                                           "tests/docpack/markdown/orbit.md"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name = name.substr(name.find_last_of('/') + 1);
                             name = name.substr(0, name.find('.'));
                             name[0] = static_cast<char>(name[0] >= 'a' ? name[0] - 32 : name[0]);
                             return name == "README" ? std::string("Readme") : name;
                         });

}  // namespace
}  // namespace docpack
