// The terminal's frames: where the page stands in terminals of each size,
// what a frame sends after a change, a scroll or nothing, and what the
// terminal's own capabilities change in that.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/hosted/display.h"
#include "platform/term/frame.h"
#include "platform/term/terminfo.h"

namespace {

terminfo::Capabilities Described(const char* type) {
    terminfo::Capabilities caps;
    EXPECT_TRUE(terminfo::Describe(-1, caps, type)) << type;
    return caps;
}

// A display with the guide-like page: a title row, text rows, a status row.
struct Page {
    hosted::TextDisplay display;
    Page() {
        display.Reset(hosted::Adapter::Vga);
        display.ScrollRect(1, 1, 80, 25, 0, 0x1F);
        Write(1, 1, 0x90, "The title");
        for (int row = 2; row <= 24; ++row) Write(1, row, 0x1F, "line " + std::to_string(row - 1));
        Write(1, 25, 0x90, " More.. status row");
        display.screen.blink = 0;
        display.screen.cursorStart = 0x20;  // hidden
    }
    void Write(int column, int row, uint8_t attribute, const std::string& text) {
        display.StoreCells(kColourSegment, static_cast<uint16_t>((row - 1) * kRowBytes + (column - 1) * kCellBytes),
                           attribute, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint8_t>(text.size()));
    }
    term::PageView View(term::RowScroll* scrolls) {
        term::PageView view;
        view.cells = display.screen.cells;
        view.blink = display.screen.blink != 0;
        view.cursorVisible = display.CursorVisible();
        view.rowsWritten = display.RowsWritten();
        view.scrollCount = display.ScrollCount();
        for (int i = 0; i < view.scrollCount; ++i) {
            const hosted::Scroll& s = display.ScrollAt(i);
            scrolls[i] = term::RowScroll{s.top, s.bottom, s.up, s.attribute};
        }
        view.scrolls = scrolls;
        view.scrollsLost = display.ScrollsLost();
        return view;
    }
    // The frame for what changed since the last one.
    std::string Frame(term::FrameWriter& frame) {
        term::RowScroll scrolls[hosted::TextDisplay::kMaxScrolls];
        term::FrameBytes out;
        frame.Compose(View(scrolls), out);
        display.TakeChanges();
        return out.Text();
    }
};

term::FrameWriter Writer(const char* type, int rows, int columns) {
    std::setlocale(LC_ALL, "C.UTF-8");
    term::FrameWriter frame;
    frame.Resize(rows, columns);
    frame.Start(Described(type), false, true);
    return frame;
}

TEST(Frame, ThePageStandsWhereTheTerminalHasRoomForIt) {
    const struct {
        int rows, columns;
        const char* title;   // where row 1 goes: the cursor move before "The title", or none
        const char* status;  // the move before the status row
    } cases[] = {
        {25, 80, "\033[1;1H", "\033[25;1H"},
        {24, 80, nullptr, "\033[24;1H"},   // the title row is left out
        {60, 200, "\033[18;61H", "\033[42;61H"},
        {30, 81, "\033[3;1H", "\033[27;1H"},
    };
    for (const auto& c : cases) {
        Page page;
        term::FrameWriter frame = Writer("xterm-256color", c.rows, c.columns);
        const std::string first = page.Frame(frame);
        const std::string context = std::to_string(c.columns) + "x" + std::to_string(c.rows);
        EXPECT_NE(first.find(Described("xterm-256color").clearScreen), std::string::npos) << context << ": cleared first";
        if (c.title) {
            EXPECT_NE(first.find(std::string(c.title) + "\033[30m\033[104mThe title"), std::string::npos) << context;
        } else {
            EXPECT_EQ(first.find("The title"), std::string::npos) << context;
        }
        EXPECT_NE(first.find(std::string(c.status) + "\033[30m\033[104m More.."), std::string::npos) << context;
        EXPECT_EQ(page.Frame(frame), "") << context << ": nothing changed, nothing sent";
    }
}

TEST(Frame, AChangeSendsOnlyTheCellsBetweenTheFirstAndLastThatDiffer) {
    Page page;
    term::FrameWriter frame = Writer("xterm-256color", 25, 80);
    page.Frame(frame);
    page.Write(14, 25, 0x90, "STATUS");  // the row ends in the text's colours: the status's again
    EXPECT_EQ(page.Frame(frame), "\033[25;14H\033[30m\033[104mSTATUS");
    page.Write(3, 10, 0x1B, "X");  // "line 9": the n and the blank after the e
    page.Write(5, 10, 0x1F, "Y");
    const std::string step = page.Frame(frame);
    EXPECT_EQ(step.substr(0, 7), "\033[10;3H") << step;
    EXPECT_EQ(step.substr(step.size() - 2), "eY") << step;
    EXPECT_NE(step.find("\033[96m"), std::string::npos) << "light cyan for X: " << step;
}

// A line step scrolls the terminal's own rows: the row it brings in is
// blank in the text's colours where the terminal erases in colour, and then
// only its characters go out. The scroll region stays set for the next step.
TEST(Frame, ALineStepScrollsTheTerminal) {
    const struct {
        const char* type;
        const char* scroll;  // what must go out for rows 2..24 up one
        const char* again;   // and for the next step
        bool rowDrawnWhole;
    } cases[] = {
        // bce: the row comes in blue, and the cursor stands after its text
        {"xterm-256color", "\033[2;24r\033[24;1H\n", "\r\n", false},
        // no bce: the row is drawn to its last column
        {"tmux-256color", "\033[2;24r\033[24;1H\n", "\033[24;1H\n", true},
        {"ansi", nullptr, nullptr, true},  // no scroll region, no line insert: rows drawn again
    };
    for (const auto& c : cases) {
        Page page;
        term::FrameWriter frame = Writer(c.type, 25, 80);
        page.Frame(frame);
        for (const char* lineText : {"line 24", "line 25"}) {
            page.display.ScrollRect(1, 2, 80, 24, 1, 0x1F);
            page.Write(1, 24, 0x1F, lineText);
            const std::string step = page.Frame(frame);
            const char* scroll = lineText[6] == '4' ? c.scroll : c.again;
            if (scroll) {
                EXPECT_NE(step.find(scroll), std::string::npos) << c.type << ": " << step;
                EXPECT_EQ(step.find("\033[1;25r"), std::string::npos) << c.type << ": " << step;
            }
            const bool whole = step.find(lineText + std::string(73, ' ')) != std::string::npos;
            EXPECT_EQ(whole, c.rowDrawnWhole) << c.type << ": " << step;
            EXPECT_NE(step.find(lineText), std::string::npos) << c.type;
        }
    }
}

// What a line step sends where the terminal scrolls in the text's colours
// (xterm): the status row's new line number first, in the colours left in
// force, then the text's colours, the scroll in the region already set, and
// the row brought in from where the scroll left the cursor, which a carriage
// return takes back after ASCII. A step back up brings its row in at the top.
TEST(Frame, ALineStepSendsTheScrollTheNewRowAndTheLineNumber) {
    Page page;
    page.Write(1, 25, 0x90, " More.." + std::string(68, ' ') + "  23 ");
    term::FrameWriter frame = Writer("xterm-256color", 25, 80);
    page.Frame(frame);
    const struct {
        int top;  // 2: the row brought in at the top, a step back up
        const char* row;
        const char* number;
        const char* bytes;
    } steps[] = {
        {24, "x", "  24", "\033[25;79H4\033[97m\033[44m\033[2;24r\033[24;1H\nx"},
        {24, "y", "  25", "\r\ny\033[25;79H\033[30m\033[104m5"},
        {2, "a", "  24", "\033[25;79H4\033[97m\033[44m\033[2;1H\033Ma"},
    };
    for (const auto& s : steps) {
        page.display.ScrollRect(1, 2, 80, 24, s.top == 24 ? 1 : -1, 0x1F);
        page.Write(1, s.top, 0x1F, s.row);
        page.Write(76, 25, 0x90, s.number);
        EXPECT_EQ(page.Frame(frame), s.bytes) << s.row;
    }
}

TEST(Frame, TheTitleStandsOnTheStatusRowWhileAsked) {
    Page page;
    term::FrameWriter frame = Writer("xterm-256color", 24, 80);
    frame.ShowTitleOnStatusRow(true);
    const std::string first = page.Frame(frame);
    EXPECT_NE(first.find("\033[24;1H\033[30m\033[104mThe title"), std::string::npos) << first;
    EXPECT_EQ(first.find("More.."), std::string::npos);
    frame.ShowTitleOnStatusRow(false);
    EXPECT_NE(page.Frame(frame).find(" More.. status row"), std::string::npos);
}

// A terminal that wraps at once at the last column (am without xenl) would
// scroll when its bottom right cell is written: that cell is left alone.
TEST(Frame, TheBottomRightCellOfATerminalThatWrapsAtOnce) {
    for (const char* type : {"ansi", "xterm-256color"}) {
        Page page;
        page.Write(80, 25, 0x90, "Z");
        term::FrameWriter frame = Writer(type, 25, 80);
        const bool written = page.Frame(frame).find("Z") != std::string::npos;
        terminfo::Capabilities caps = Described(type);
        EXPECT_EQ(written, !(caps.autoMargins && !caps.eatsNewline)) << type;
    }
}

TEST(Frame, TooSmallATerminalGetsOneLineThatSaysHowToLeave) {
    term::FrameWriter frame = Writer("xterm-256color", 20, 80);
    EXPECT_FALSE(frame.Fits());
    term::FrameBytes out;
    frame.ComposeSizeMessage(out);
    EXPECT_NE(out.Text().find("The reader needs a terminal of 80x24; this one is 80x20. Esc quits."), std::string::npos);
    term::FrameWriter narrow = Writer("xterm-256color", 24, 40);
    term::FrameBytes shortOut;
    narrow.ComposeSizeMessage(shortOut);
    EXPECT_NE(shortOut.Text().find("Needs 80x24, is 40x24; Esc quits"), std::string::npos);
    EXPECT_TRUE(Writer("xterm-256color", 24, 80).Fits());
}

}  // namespace
