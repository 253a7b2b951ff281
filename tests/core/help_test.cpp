// The help box: its texts and colours, the lines that depend on the document,
// the key that closes it and the page it returns to.
#include <gtest/gtest.h>

#include "reader_run.h"

using reader::Cells;
using reader::RunReader;

namespace {

// Reads the 50 cells of the box, columns 15 to 64, so the shadow in column 14 stays out. Leading
// blanks are kept, which lets the expected texts check the indent too; a blank row gives an empty
// string.
std::string BoxText(const sim::SimResult& r, int row) {
    std::string text = Cells(r, row, 15, 50);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// With 40 lines and the page at the top, row r shows line r - 1 wherever the box does not cover
// it. The checks after the box rely on this.
TEST(Help, DrawsTheBoxTextsAndShadow) {
    const sim::SimResult r = RunReader(reader::NumberedLines(40), "F1");
    // Eight cells from column 36 leave 21 box columns on either side, so the title is centred.
    EXPECT_EQ(Cells(r, 4, 36, 8), "- Help -");
    EXPECT_EQ(Cells(r, 6, 22, 36), "docreader - the built-in text reader");
    EXPECT_EQ(BoxText(r, 8), "     <P>rint : to send text to printer");
    EXPECT_EQ(BoxText(r, 10), "     <F>ind /: find text within the document");
    EXPECT_EQ(BoxText(r, 12), "     <R>epeat: repeat last find operation");
    EXPECT_EQ(BoxText(r, 14), "     Home    : go to start of document");
    EXPECT_EQ(BoxText(r, 16), "     End     : go to end of document");
    // Blank for this document only: one with links puts the second half of its Alt-key text here.
    EXPECT_EQ(BoxText(r, 17), "");
    EXPECT_EQ(BoxText(r, 18), "     q quit, n repeat, j k lines, b < > pages");
    EXPECT_EQ(BoxText(r, 19), "    Colors: run program with parameter of 0..18");
    EXPECT_EQ(BoxText(r, 20), "                for different colors");
    EXPECT_EQ(BoxText(r, 22), "           - Press any key to exit help -");
    // Together with the rows compared above, these make up every box row from 3 to 22.
    for (int row : {3, 5, 7, 9, 11, 13, 15, 21}) EXPECT_EQ(BoxText(r, row), "") << "row " << row;
    // The shadow: column 14 of rows 4 .. 22 and row 23 from 14 to 63.
    EXPECT_EQ(r.CharAt(14, 3), ' ');
    // 178 is 0xB2, the shade character that the row 23 check compares as a string. CharAt takes
    // column then row, while Cells takes the row first.
    for (int row = 4; row <= 22; ++row) EXPECT_EQ(r.CharAt(14, row), 178) << "row " << row;
    EXPECT_EQ(Cells(r, 23, 14, 50), std::string(50, '\xB2'));
    // The shadow lies one column left of the box and one row below it, so its bottom row ends at
    // 63 and the cell under the box's last column stays blank.
    EXPECT_EQ(r.CharAt(64, 23), ' ');
    EXPECT_TRUE(reader::AttrSpan(r, 23, 14, 50, 0x70));
    // Rows 1, 2, 24, 25 and the columns outside 14 .. 64 are untouched.
    EXPECT_EQ(reader::Trimmed(r, 2), "Line 1");
    EXPECT_EQ(reader::Trimmed(r, 24), "Line 23");
    // Columns 1 to 13 end just before the shadow, and the 16 cells from 65 reach column 80, so
    // both sides of the box are checked up to its edges.
    EXPECT_EQ(Cells(r, 10, 1, 13), "Line 9       ");
    EXPECT_EQ(Cells(r, 10, 65, 16), std::string(16, ' '));
    EXPECT_EQ(r.AttrAt(65, 10), 0x1F);
    EXPECT_EQ(r.AttrAt(13, 23), 0x1F);
}

// The colour parameters recolour the page but must not reach the box, so cases with a parameter
// expect the same values as those without one on a colour or a monochrome display.
TEST(Help, ColoursDependOnlyOnTheDisplay) {
    struct ColourCase {
        sim::Adapter adapter;
        std::vector<std::string> params;
        uint8_t box, title;
    };
    const ColourCase cases[] = {
        {sim::Adapter::Vga, {}, 0x1F, 0x1E},
        {sim::Adapter::Cga, {"16"}, 0x1F, 0x1E},
        {sim::Adapter::Mda, {}, 0x0F, 0x0E},
        {sim::Adapter::Mda, {"12"}, 0x0F, 0x0E},
    };
    for (const ColourCase& c : cases) {
        const sim::SimResult r = RunReader(reader::NumberedLines(40), "F1", c.adapter, c.params);
        const std::string context = reader::AdapterName(c.adapter);
        EXPECT_TRUE(reader::AttrSpan(r, 3, 15, 50, c.box)) << context;
        EXPECT_TRUE(reader::AttrSpan(r, 10, 20, 39, c.box)) << context;
        EXPECT_TRUE(reader::AttrSpan(r, 4, 36, 8, c.title)) << context;
        EXPECT_TRUE(reader::AttrSpan(r, 6, 22, 36, c.title)) << context;
        // The span is the closing text alone: 11 blanks after column 15 put its first character in
        // column 26, and it is 30 characters long.
        EXPECT_TRUE(reader::AttrSpan(r, 22, 26, 30, c.title)) << context;
        EXPECT_EQ(r.AttrAt(14, 10), 0x70) << context;
    }
}

// Two things in the document change the box. A link replaces the Home and End lines with the
// Alt-key lines, and a header starting with 'f' adds "OR file" to the print line, which one
// starting with 'p' does not.
TEST(Help, LinesFollowTheDocument) {
    // The literal is split after \x0F because a hex escape takes in every hex digit that follows,
    // so "\x0F30" would be one escape and not the link code with line number 30.
    const std::string withPick = "See \x0F" "30\r" + reader::NumberedLines(40);
    const sim::SimResult picks = RunReader(withPick, "F1");
    EXPECT_EQ(BoxText(picks, 14), "     Alt-0   : move to main menu");
    EXPECT_EQ(BoxText(picks, 16), "     Alt-1 .. Alt-9 : move directly to main");
    EXPECT_EQ(BoxText(picks, 17), "                      menu picks");

    const sim::SimResult file = RunReader(reader::NumberedLines(40, "fFile"), "F1");
    EXPECT_EQ(BoxText(file, 8), "     <P>rint : to send text to printer OR file");
    const sim::SimResult printer = RunReader(reader::NumberedLines(40, "pPrinter"), "F1");
    EXPECT_EQ(BoxText(printer, 8), "     <P>rint : to send text to printer");
}

TEST(Help, AnyKeyClosesAndReturnsToTheSamePage) {
    struct CloseCase {
        const char* keys;
        int top;
    };
    const CloseCase cases[] = {
        {"F1 Esc", 1},  // Esc only closes the help
        {"F1 F1", 1},
        {"F1 Down", 1},
        {"End F1 x", 38},
        {"PgDn F1 Up", 23},
        {"F1 a +b +c Down", 2},  // keys typed ahead are swallowed with the closing key
    };
    for (const CloseCase& c : cases) {
        const sim::SimResult r = RunReader(reader::NumberedLines(60), c.keys);
        // Esc would end the reader on the page itself, so this shows that the help box took it.
        EXPECT_FALSE(r.ended) << c.keys;
        EXPECT_EQ(reader::Trimmed(r, 2), "Line " + std::to_string(c.top)) << c.keys;
        // Row 10 lies inside the box area, so line top + 8 appears there only if the page was
        // drawn again.
        EXPECT_EQ(reader::Trimmed(r, 10), "Line " + std::to_string(c.top + 8)) << c.keys << ": the box is gone";
    }
}

}  // namespace
