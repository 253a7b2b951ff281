// The console run time on the terminal's text page: windows, the one-row
// scroll, text output, and the scrolls kept for the terminal.
#include <string>

#include <gtest/gtest.h>

#include "platform/term/terminal.h"
#include "runtime/runtime.h"

namespace {

// Stores one character across a whole row of the page. Cells are two bytes, attribute in the high
// one, and rows and columns count from 1, so row 2 starts at offset 160 and an A in 1Fh is stored
// as 1F41h.
void WriteRow(hosted::TextDisplay& page, int row, char c, uint8_t attribute) {
    for (int column = 1; column <= term::kColumns; ++column)
        page.StoreCell(kColourSegment, static_cast<uint16_t>(((row - 1) * 80 + column - 1) * 2),
                       static_cast<uint16_t>(attribute << 8 | c));
}

char CharAt(const hosted::TextDisplay& page, int column, int row) { return static_cast<char>(page.Cell(column, row) & 0xFF); }
uint8_t AttrAt(const hosted::TextDisplay& page, int column, int row) { return static_cast<uint8_t>(page.Cell(column, row) >> 8); }

bool BellWaiting() { return term::TheTerminal().presenter.BellWaiting(); }

// The terminal is one global object, so each test first resets the page and the presenter; a bell
// left waiting by one test would otherwise show in the next. Row 1 is then filled with A, and so
// on to Y on row 25, so a letter tells where a row came from.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        term::Terminal& t = term::TheTerminal();
        t.display.Reset(term::Adapter::Vga);
        t.presenter = term::Presenter();
        StartRunTime();
        for (int row = 1; row <= term::kRows; ++row) WriteRow(page, row, static_cast<char>('A' + row - 1), 0x1F);
        page.TakeChanges();
    }
    hosted::TextDisplay& page = term::TheTerminal().display;
};

TEST_F(PageTest, DeleteLineInRows2To24ScrollsThemUp) {
    SetWindow(1, 2, 80, 24);
    SetCurrentAttr(0x1E);
    // Row 1 of the window, which is row 2 of the page: B goes, C to X move up one, and rows 1 and
    // 25 stay.
    GotoXY(1, 1);
    DeleteLine();
    SetWindow(1, 1, 80, 25);
    EXPECT_EQ(CharAt(page, 1, 1), 'A');
    EXPECT_EQ(CharAt(page, 1, 2), 'C');
    EXPECT_EQ(CharAt(page, 80, 23), 'X');
    EXPECT_EQ(CharAt(page, 1, 24), ' ');
    EXPECT_EQ(AttrAt(page, 80, 24), 0x1E) << "the new row is blank in the current attribute";
    EXPECT_EQ(CharAt(page, 1, 25), 'Y');
    ASSERT_EQ(page.ScrollCount(), 1);
    EXPECT_EQ(page.ScrollAt(0).top, 2);
    EXPECT_EQ(page.ScrollAt(0).bottom, 24);
    EXPECT_TRUE(page.ScrollAt(0).up);
}

TEST_F(PageTest, InsertLineInRows2To24ScrollsThemDown) {
    SetWindow(1, 2, 80, 24);
    GotoXY(1, 1);
    InsertLine();
    EXPECT_EQ(CharAt(page, 1, 2), ' ');
    EXPECT_EQ(CharAt(page, 1, 3), 'B');
    EXPECT_EQ(CharAt(page, 1, 24), 'W');
    EXPECT_EQ(CharAt(page, 1, 25), 'Y');
    ASSERT_EQ(page.ScrollCount(), 1);
    EXPECT_FALSE(page.ScrollAt(0).up);
}

TEST_F(PageTest, CursorIsCountedWithinTheWindow) {
    SetWindow(1, 2, 80, 24);
    GotoXY(5, 3);
    EXPECT_EQ(WhereX(), 5);
    EXPECT_EQ(WhereY(), 3);
    // Window row 3 in a window that starts at page row 2: 3 + 2 - 1 = 4.
    EXPECT_EQ(page.screen.cursorRow, 4);
    GotoXY(1, 24);  // outside the 23-row window: ignored
    EXPECT_EQ(WhereY(), 3);
    SetWindow(1, 1, 80, 25);
    GotoXY(76, 25);
    EXPECT_EQ(WhereY(), 25);
}

TEST_F(PageTest, TextOutputWritesWrapsAndScrollsAtTheBottom) {
    SetCurrentAttr(0x07);
    GotoXY(79, 25);
    WriteConsoleChar('1');
    // Fills column 80 of the last row; the scroll comes at once, without waiting for a third
    // character, so both digits are already on row 24.
    WriteConsoleChar('2');
    EXPECT_FALSE(BellWaiting());
    EXPECT_EQ(CharAt(page, 79, 24), '1') << "the last row moved up when output passed its end";
    EXPECT_EQ(CharAt(page, 80, 24), '2');
    EXPECT_EQ(CharAt(page, 1, 25), ' ');
    EXPECT_EQ(CharAt(page, 1, 1), 'B');
    WriteConsoleChar(7);
    EXPECT_TRUE(BellWaiting()) << "the bell";
    WriteConsoleChar(13);
    EXPECT_EQ(WhereX(), 1);
}

TEST_F(PageTest, BadColourMessageIsTheTextLeftBehind) {
    SetTextMode80x25();
    for (char c : std::string("\r\nValid colours 0..18\r\n")) WriteConsoleChar(static_cast<uint8_t>(c));
    EXPECT_EQ(term::LeftoverText(page, true), "\nValid colours 0..18\n") << "the line end first, as on the PC";
    SetTextMode80x25();
    EXPECT_EQ(term::LeftoverText(page, true), "");
}

TEST_F(PageTest, StoresPastThePageAreDropped) {
    // Offset 3998 is (24 * 80 + 79) * 2, the last cell; 4000 is the first one past it and must not
    // replace the A.
    page.StoreCell(kColourSegment, 3998, 0x7041);
    page.StoreCell(kColourSegment, 4000, 0x7042);
    EXPECT_EQ(CharAt(page, 80, 25), 'A');
}

}  // namespace
