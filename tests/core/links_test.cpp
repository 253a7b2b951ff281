// Links: digit labels on the screen, menu picks, the main menu and bad numbers.
#include <gtest/gtest.h>

#include "reader_run.h"

using reader::RunReader;
using reader::Doc;
using reader::Trimmed;

namespace {

// count lines "Line k", with some lines replaced.

const std::string kLink = "\x0F";

// One digit key press and where it leads. A link is code 15 followed by a body line number, and
// the digit just before the code is its label. The target becomes the top line, so the tests read
// it from row 2; target lines therefore keep their plain "Line k" text.
struct LinkCase {
    const char* name;
    std::string text;
    const char* keys;
    int top;  // 0: the page did not move from the first page
    bool invalid;
};

TEST(Links, DigitKeysFollowLabelsOnTheScreen) {
    // The three menu lines stand on the first page, so each digit finds its label without
    // scrolling. Labels 4 to 7 have targets that must be refused: 61 in a text of 60 lines, 0, no
    // digits, and a number too large. Label 8 has 29 zeros before its 7, so the length of the
    // digits alone must not cause a refusal.
    const std::string menu = Doc(60, {{3, "Go 1" + kLink + "20 2" + kLink + "60 3\x03\x04" + kLink + "40"},
                                      {5, "4" + kLink + "61 5" + kLink + "0 6" + kLink + "x 7" + kLink + "999999999999999999999999999999"},
                                      {6, "8" + kLink + "000000000000000000000000000007 9" + kLink + "1"}});
    const LinkCase cases[] = {
        {"label 1", menu, "1", 20, false},
        {"link to the last line", menu, "2", 60, false},
        {"attribute codes between label and link", menu, "3", 40, false},
        {"link to LastLine + 1", menu, "4", 0, true},
        {"link to line 0", menu, "5", 0, true},
        {"link without digits", menu, "6", 0, true},
        {"number too large", menu, "7", 0, true},
        {"30 digits read at full value", menu, "8", 7, false},
        {"link to line 1", Doc(60, {{30, "9" + kLink + "1"}}), "PgDn 9", 1, false},
        {"a digit with no label", menu, "Down 0", 2, false},
        {"two labels: the first wins", Doc(40, {{2, "1" + kLink + "30"}, {4, "1" + kLink + "35"}}), "1", 30, false},
        {"same row: the leftmost wins", Doc(40, {{2, "x1" + kLink + "31 1" + kLink + "35"}}), "1", 31, false},
        {"11 then a link: the second 1 is the label", Doc(40, {{2, "11" + kLink + "33"}}), "1", 33, false},
        {"label on the line below the bottom row", Doc(40, {{24, "3" + kLink + "33"}}), "3", 33, false},
        {"label two lines further down", Doc(40, {{26, "3" + kLink + "33"}}), "3", 0, false},
        {"label above the top line", Doc(60, {{1, "3" + kLink + "33"}}), "Down 3", 2, false},
    };
    for (const LinkCase& c : cases) {
        const sim::SimResult r = RunReader(c.text, c.keys);
        const int top = c.top ? c.top : 1;
        EXPECT_EQ(Trimmed(r, 2), "Line " + std::to_string(top)) << c.name;
        EXPECT_EQ(reader::HasEvent(r, "bell"), c.invalid) << c.name;
        EXPECT_EQ(reader::HasEvent(r, "delay 2000"), c.invalid) << c.name;
        EXPECT_FALSE(r.ended) << c.name;
    }
}

TEST(Links, LinkToTheLastLineLeavesBlankRowsBelow) {
    const sim::SimResult r = RunReader(Doc(60, {{2, "9" + kLink + "60"}}), "9");
    EXPECT_EQ(Trimmed(r, 2), "Line 60");
    EXPECT_EQ(Trimmed(r, 3), "");
    EXPECT_EQ(reader::Cells(r, 25, 1, 7), " End   ");
    // A jump does not stop at the last full page as End does: with 60 on top the number is 60 + 22
    // = 82.
    EXPECT_EQ(reader::Cells(r, 25, 76, 4), "  82");
}

TEST(Links, BadNumberShowsTheMessage) {
    const std::string text = Doc(30, {{2, "4" + kLink + "31"}});
    // The message is gone when the run finishes, so it is read from the screen as it was during
    // the delay.
    EXPECT_EQ(reader::MessageRow(text, "4").substr(0, 20), "Invalid line number ");
    const sim::SimResult r = RunReader(text, "4");
    // The inner parentheses are needed: the macro would otherwise split its arguments at the
    // commas within the braces. Comparing the whole list shows that the bell and the delay come
    // once each, in this order.
    EXPECT_EQ(r.events, (std::vector<std::string>{"int10 1003 bl=00", "cursor 14 0", "bell", "delay 2000"}));
    EXPECT_EQ(Trimmed(r, 2), "Line 1");
}

TEST(Links, JumpFillsTheFindText) {
    const std::string text = Doc(60, {{2, "1" + kLink + "45"}});
    const sim::SimResult prompt = RunReader(text, "1 F");
    EXPECT_EQ(reader::Cells(prompt, 25, 1, 9), "Find: 45 ");
    // After a confirmed Find, Repeat searches the digits; before any match it
    // starts at the body's start, and the link's own digits are passed over.
    const sim::SimResult repeat = RunReader(text, "F \"zz\" Enter 1 R");
    // The match is placed in row 12, ten rows below the top line: 45 - 10 = 35. Its two digits
    // stand in columns 6 and 7.
    EXPECT_EQ(Trimmed(repeat, 2), "Line 35");
    EXPECT_EQ(Trimmed(repeat, 12), "Line 45");
    EXPECT_EQ(repeat.AttrAt(6, 12), 0x1A);
    EXPECT_EQ(repeat.AttrAt(7, 12), 0x1A);
}

// One run with Alt keys. Here top is the real top line even where the page stays, so there is no 0
// as in LinkCase.
struct PickCase {
    const char* name;
    std::string text;
    const char* keys;
    int top;
};

TEST(MenuPicks, AltKeysFollowThePicks) {
    const std::string twoPicks = Doc(60, {{3, "Part one " + kLink + "30"}, {5, kLink + "50 part two"}});
    std::string ten;
    // The ten targets are 11 to 20, so the ninth pick leads to 19. The blank after each number
    // ends it before the next link code.
    for (int i = 1; i <= 10; ++i) ten += kLink + std::to_string(10 + i) + " ";
    const PickCase cases[] = {
        {"Alt-1", twoPicks, "Alt-1", 30},
        {"Alt-2", twoPicks, "Alt-2", 50},
        {"Alt-3 beyond the picks", twoPicks, "Alt-3", 1},
        {"Shift-F5 acts as Alt-1", twoPicks, "Shift-F5", 30},
        {"Shift-F6 acts as Alt-2", twoPicks, "Shift-F6", 50},
        {"Alt-0: first pick in line 3", twoPicks, "Alt-2 Alt-0", 1},
        {"Alt-0: pick inside line 20", Doc(60, {{20, "Menu " + kLink + "50"}}), "Alt-1 Alt-0", 13},
        {"Alt-0: pick at the start of line 20", Doc(60, {{20, kLink + "50 Menu"}}), "Alt-1 Alt-0", 12},
        {"Alt-0: no line after the pick", Doc(30, {{30, "x" + kLink + "5"}}), "End Alt-0", 8},
        {"Alt-0: pick on the line before the last", Doc(30, {{29, "x" + kLink + "5"}}), "End Alt-0", 8},
        {"no picks: Alt keys do nothing", Doc(60, {}), "Down Alt-1 Alt-0", 2},
        {"ninth of ten links on one line", Doc(60, {{5, ten}}), "Alt-9", 19},
        {"link on line 99 is a pick", Doc(120, {{99, kLink + "70"}}), "Alt-1", 70},
        {"link on line 100 is not", Doc(120, {{100, kLink + "70"}}), "Alt-1", 1},
    };
    for (const PickCase& c : cases) {
        const sim::SimResult r = RunReader(c.text, c.keys);
        EXPECT_EQ(Trimmed(r, 2), "Line " + std::to_string(c.top)) << c.name;
        // A pick number beyond the last one is ignored without the bell that a bad link target
        // causes.
        EXPECT_FALSE(reader::HasEvent(r, "bell")) << c.name;
    }
    const sim::SimResult row9 = RunReader(Doc(60, {{20, "Menu " + kLink + "50"}}), "Alt-0");
    EXPECT_EQ(Trimmed(row9, 9), "Menu");
}

}  // namespace
