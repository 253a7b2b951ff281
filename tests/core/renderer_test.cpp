// The page renderer: tabs, attribute codes, hidden links, glyphs, wide lines
// and the rows past the end.
#include <gtest/gtest.h>

#include "reader_run.h"

using reader::RunReader;
using reader::Trimmed;

namespace {

// Runs small documents and key scripts through RunReader and checks the characters and attributes
// of the screen it leaves. A document is a string whose lines end in CR, and its text is drawn on
// rows 2 to 24, between the title row and the status row. The two constants are the attributes
// expected on the default VGA adapter for text outside and inside a highlight.
constexpr uint8_t kNormal = 0x1F;
constexpr uint8_t kHighlight = 0x1B;

struct RowCase {
    const char* name;
    std::string line;
    std::string shown;  // row 2, all 80 columns
};

TEST(Renderer, DrawsOneLineOnARow) {
    // Literals are split after some hex escapes because the compiler would read following digits
    // or letters a to f as part of the escape. A tab is eight blanks wherever it starts: after 76
    // characters only four fit, and the Z is lost.
    const RowCase cases[] = {
        {"tab at column 1", "\tX", std::string(8, ' ') + "X"},
        {"tab width is fixed", "ab\tX", "ab" + std::string(8, ' ') + "X"},
        {"link code and digits hidden", "\x0F" "123x", "x"},
        {"attribute code after link code: digits shown", "\x0F\x03" "45y", "45y"},
        {"attribute codes take no column", "a\x03" "b\x04" "c\x06" "d\x05" "e\x10" "f\x11" "g", "abcdefg"},
        {"bytes without a class are glyphs", "\x01\x02\x07\x08\x0C\x1B\x8A~1", "\x01\x02\x07\x08\x0C\x1B\x8A~1"},
        {"exactly 80 columns", std::string(80, 'w'), std::string(80, 'w')},
        {"wider line is cut", std::string(79, 'w') + "XYZ", std::string(79, 'w') + "X"},
        {"tab near the end stops at column 80", std::string(76, 'w') + "\tZ", std::string(76, 'w') + "    "},
    };
    for (const RowCase& c : cases) {
        const sim::SimResult r = RunReader(c.line + "\rNext\r", "");
        std::string expected = c.shown;
        expected.resize(80, ' ');
        EXPECT_EQ(r.RowText(2), expected) << c.name;
        EXPECT_EQ(Trimmed(r, 3), "Next") << c.name << ": the next row starts at the next line";
    }
}

TEST(Renderer, WideLinesKeepRowsOnTheirLines) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += (i % 4 == 0 ? std::string(120, '=') : "Line " + std::to_string(i)) + "\r";
    const sim::SimResult page = RunReader(text, "PgDn");
    EXPECT_EQ(Trimmed(page, 2), "Line 23");
    EXPECT_EQ(Trimmed(page, 24), "Line 45") << "BottomLine names the line on row 24";
    EXPECT_EQ(reader::Cells(page, 25, 76, 4), "  45");
    const sim::SimResult down = RunReader(text, "Down");
    EXPECT_EQ(Trimmed(down, 2), "Line 2");
    EXPECT_EQ(Trimmed(down, 23), "Line 23");
    EXPECT_EQ(down.RowText(24), std::string(80, '='));
}

TEST(Renderer, AttributeCodesSwitchAndPagesStartNormal) {
    // Highlight opened on line 1 and closed on line 3: line 2 is highlighted.
    std::string text = "ab\x03" "cd\rmiddle\rx\x04" "y\r" + reader::NumberedLines(30);
    const sim::SimResult r = RunReader(text, "");
    EXPECT_TRUE(reader::AttrSpan(r, 2, 1, 2, kNormal));
    // Blanks after the text take the attribute in force: 2 normal cells and 78 highlighted ones.
    // AttrSpan takes the row first, AttrAt the column.
    EXPECT_TRUE(reader::AttrSpan(r, 2, 3, 78, kHighlight));
    EXPECT_TRUE(reader::AttrSpan(r, 3, 1, 80, kHighlight));
    EXPECT_EQ(r.AttrAt(1, 4), kHighlight);
    EXPECT_TRUE(reader::AttrSpan(r, 4, 2, 79, kNormal));

    // A page whose top line lies inside a highlight starts in NormalAttr.
    const std::string open = "\x06" "open\r" + reader::NumberedLines(40);
    const sim::SimResult paged = RunReader(open, "PgDn");
    EXPECT_EQ(Trimmed(paged, 2), "Line 18");
    EXPECT_TRUE(reader::AttrSpan(paged, 2, 1, 80, kNormal));
    const sim::SimResult down = RunReader(open, "Down");
    EXPECT_TRUE(reader::AttrSpan(down, 2, 1, 80, kHighlight)) << "scrolled, not redrawn";
    EXPECT_EQ(down.AttrAt(1, 24), kHighlight) << "Down draws row 24 in the attribute in force";
}

TEST(Renderer, RowsPastTheEndAreBlankInTheAttributeInForce) {
    const sim::SimResult r = RunReader("one\rtwo\x10\r", "");
    EXPECT_EQ(Trimmed(r, 4), "");
    EXPECT_TRUE(reader::AttrSpan(r, 4, 1, 80, kHighlight));
    EXPECT_TRUE(reader::AttrSpan(r, 24, 1, 80, kHighlight));
    // The indicator gives the line number that belongs to row 24, even though the document has two
    // lines.
    EXPECT_EQ(reader::Cells(r, 25, 76, 4), "  23");
}

TEST(Renderer, ScrollingMovesOnlyTheTextRows) {
    const sim::SimResult r = RunReader(reader::NumberedLines(60, "#Title"), "Down Down Down Up");
    EXPECT_EQ(Trimmed(r, 1), "Title");
    EXPECT_TRUE(reader::AttrSpan(r, 1, 1, 80, 0x90));
    EXPECT_EQ(reader::Cells(r, 25, 18, 6), "<F>ind");
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(Trimmed(r, row), "Line " + std::to_string(row + 1)) << row;
}

TEST(Renderer, EmptyLineIsABlankRow) {
    const sim::SimResult r = RunReader("a\r\rb\r", "");
    EXPECT_EQ(r.RowText(3), std::string(80, ' '));
    EXPECT_TRUE(reader::AttrSpan(r, 3, 1, 80, kNormal));
    EXPECT_EQ(Trimmed(r, 4), "b");
}

}  // namespace
