// docpack's index of a text and the reader's own line index agree on every
// line start and menu pick, so docpack's checks and summary describe what the
// reader will show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/index.h"
#include "text_index.h"

namespace docpack {
namespace {

DocumentIndex theReader;  // static: the line table is large

struct IndexCase {
    const char* name;
    std::string text;
    bool largeOnly = false;  // the others are read in both block forms
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const std::string kLink = "\x0f";

TEST(Index, DocpackAndTheReaderAgree) {
    const IndexCase cases[] = {
        {"one line", "a\r"},
        {"unterminated last line", "a\rb"},
        {"only line ends", "\r\r\r"},
        {"header only", "#Title\r"},
        {"header and an open line", "fTitle\rbody"},
        {"link code in the header", "p" + kLink + "1\rx\r"},
        {"ten links in line 1", Repeat(kLink + "1 ", 10) + "\r"},
        {"links in lines 99 and 100", Repeat("\r", 98) + kLink + "1\r" + kLink + "2\r"},
        {"links side by side, last line open", "a\r" + kLink + kLink + "2" + kLink},
        // Past the menu-pick lines the walk takes lines in pairs up to the
        // table's room: odd and even counts, empty lines, the most it holds.
        {"short lines past line 99, last open", Repeat("x\r\r", 301) + "end"},
        {"an odd number of lines past line 99", Repeat("ab\r", 150) + "\r"},
        {"as many line ends as the table holds", Repeat("\r", 6997) + "x\r"},
        {"as many lines as the table holds, last open", Repeat("y\r", 1500) + Repeat("\r", 5497) + "z"},
        {"as many line ends as a large table holds", Repeat("\r", 15999) + "x\r", true},
        {"as many lines as a large table holds, last open", Repeat("y\r", 9000) + Repeat("\r", 6999) + "z", true},
        {"the most text a large block holds", "#T\r" + Repeat("abc\tdefgh" + kLink + "12\r", 4922) + "xxxxxxxxxxx",
         true},
    };
    for (const IndexCase& c : cases) {
      for (const BlockForm form : {BlockForm::Classic, BlockForm::Large}) {
        if (c.largeOnly && form == BlockForm::Classic) continue;
        const std::vector<uint8_t> text(c.text.begin(), c.text.end());
        const std::vector<uint8_t> block = MakeBlock(text, {}, form);
        ASSERT_EQ(CheckAndIndexBlock(theReader, block.data()), BlockProblem::None) << c.name;
        const TextIndex index = IndexText(text);

        EXPECT_EQ(theReader.BodyStart - 1u, index.bodyStart) << c.name;
        ASSERT_EQ(theReader.LastLine, index.lastLine) << c.name;
        for (size_t k = 1; k <= index.lastLine; ++k) {
            EXPECT_EQ(theReader.LineTable[k] - 1u, index.lineStarts[k - 1]) << c.name << ", line " << k;
        }
        ASSERT_EQ(theReader.MenuPickCount, index.menuPicks.size()) << c.name;
        for (size_t n = 1; n <= index.menuPicks.size(); ++n) {
            EXPECT_EQ(theReader.MenuPickTable[n] - 1u, index.links[index.menuPicks[n - 1]].position)
                << c.name << ", pick " << n;
        }
        EXPECT_EQ(theReader.FileAllowed, text[0] == 'f') << c.name;
        EXPECT_EQ(theReader.PrintAllowed, text[0] == 'p') << c.name;
      }
    }
}

}  // namespace
}  // namespace docpack
