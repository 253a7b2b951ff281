// The key loop: movements and their limits, key aliases, the status row,
// messages and the exit sequence.
#include <gtest/gtest.h>

#include <algorithm>

#include "reader_run.h"

using reader::RunReader;
using reader::Trimmed;

namespace {

// "Line t" on row 2 and the indicator after a key script.
struct MoveCase {
    int lines;
    const char* keys;
    int top;
    int bottom;  // the indicator's number
};

void ExpectPage(const MoveCase& c) {
    const sim::SimResult r = RunReader(reader::NumberedLines(c.lines), c.keys);
    const std::string context = std::to_string(c.lines) + " lines, keys \"" + c.keys + "\"";
    EXPECT_EQ(Trimmed(r, 2), "Line " + std::to_string(c.top)) << context;
    char number[8];
    std::snprintf(number, sizeof number, "%4d", c.bottom);
    EXPECT_EQ(reader::Cells(r, 25, 76, 4), number) << context;
    EXPECT_EQ(reader::Cells(r, 25, 1, 7), c.bottom < c.lines ? " More.." : " End   ") << context;
    const int bottomText = c.bottom <= c.lines ? c.bottom : 0;
    EXPECT_EQ(Trimmed(r, 24), bottomText ? "Line " + std::to_string(bottomText) : "") << context;
}

TEST(KeyLoop, MovementsFollowTheTable) {
    const MoveCase cases[] = {
        {60, "", 1, 23},
        {60, "Down", 2, 24},
        {60, "Down Down Up", 2, 24},
        {60, "Up", 1, 23},
        {60, "PgDn", 23, 45},
        {60, "PgDn PgDn", 38, 60},         // 10 lines short of a full step: the last page
        {60, "PgDn PgDn PgDn", 38, 60},    // at the end: nothing
        {60, "PgDn PgDn PgUp", 16, 38},
        {60, "End", 38, 60},
        {60, "End Home", 1, 23},
        {60, "End Down", 38, 60},
        {60, "End Up", 37, 59},
        {60, "Ctrl-PgDn Ctrl-PgUp", 1, 23},
        {60, "Space Alt-D Alt-F9", 4, 26},   // all three act as Down
        {60, "PgDn Alt-F1", 22, 44},        // Alt-F1 acts as Up
        {60, "Alt-F10 Alt-F2", 1, 23},      // PgDn, PgUp
        {60, "Alt-F8 Ctrl-F10", 1, 23},     // End, Home
        {60, "Shift-F3", 38, 60},           // End
        // The keys terminal users try first: j k lines, b a page back, < > the ends.
        {60, "j j k", 2, 24},
        {60, "J J K", 2, 24},
        {60, "PgDn PgDn b", 16, 38},
        {60, "> k", 37, 59},
        {60, "> <", 1, 23},
        {23, "j > b", 1, 23},
        {23, "Down PgDn End", 1, 23},       // a page or less: nothing moves
        {24, "Down", 2, 24},
        {24, "PgDn", 2, 24},
        {24, "End", 2, 24},
        {24, "End Up", 1, 23},
        {100, "Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
              "Down Down Down PgUp", 1, 23},  // top line 23: the first page
        {100, "Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
              "Down Down Down Down PgUp", 2, 24},  // top line 24: top line 2
    };
    for (const MoveCase& c : cases) ExpectPage(c);
}

TEST(KeyLoop, KeysWithoutMeaningAreIgnored) {
    // Plain H is 72 like Up, 0 is no link, Alt-] has scan code 27 like Esc.
    const sim::SimResult r = RunReader(reader::NumberedLines(60), "Down H 0 x ext:27 ext:200 0x01");
    EXPECT_EQ(Trimmed(r, 2), "Line 2");
    EXPECT_TRUE(r.waiting);
    EXPECT_FALSE(reader::HasEvent(r, "bell"));
}

TEST(StatusRow, ShowsKeyHelpAndPrintWhenAllowed) {
    const std::string help = "<F>ind, <R>epeat, F1: Help, \x18/\x19,PgUp/Dn,Hm/End, Esc: quit";
    struct StatusCase {
        const char* header;
        std::string print;
    };
    const StatusCase cases[] = {{"#No print", std::string(9, ' ')},
                                {"", std::string(9, ' ')},
                                {"pPrinter", "<P>rint, "},
                                {"fFile", "<P>rint, "}};
    for (const StatusCase& c : cases) {
        const sim::SimResult r = RunReader(reader::NumberedLines(5, c.header), "");
        EXPECT_EQ(r.RowText(25), " End    " + c.print + help + "   23 ") << "header " << c.header;
        EXPECT_TRUE(reader::AttrSpan(r, 25, 1, 80, 0x90)) << "header " << c.header;
    }
}

TEST(StatusRow, PWithoutPermissionDoesNothing) {
    const sim::SimResult r = RunReader(reader::NumberedLines(5, "#Title"), "P p");
    EXPECT_TRUE(r.waiting);
    EXPECT_EQ(reader::Cells(r, 25, 1, 17), " End             ");
    EXPECT_EQ(r.events.size(), 2u) << "only blink off and the hidden cursor";
}

TEST(StatusRow, MessageShowsForTwoSecondsThenTheStatusAgain) {
    // A link to a line that does not exist: bell, then the message.
    const std::string text = "1\x0F" "99\r" + reader::NumberedLines(5);
    EXPECT_EQ(reader::MessageRow(text, "1 Down").substr(0, 20), "Invalid line number ");
    const sim::SimResult r = RunReader(text, "1 Down");
    EXPECT_EQ(reader::Cells(r, 25, 1, 20), " End             <F>");
    EXPECT_EQ(r.clockMs, 2000u);
}

TEST(Exit, EscClearsTheScreenOnEveryAdapter) {
    struct ExitCase {
        sim::Adapter adapter;
        std::vector<std::string> events;
    };
    const ExitCase cases[] = {
        {sim::Adapter::Mda, {"cursor 14 0", "cursor 12 13"}},
        {sim::Adapter::Cga, {"out 3D8 09", "cursor 14 0", "out 3D8 29", "cursor 6 7"}},
        {sim::Adapter::Ega, {"int10 1003 bl=00", "cursor 14 0", "int10 1003 bl=01", "cursor 6 7"}},
        {sim::Adapter::Vga, {"int10 1003 bl=00", "cursor 14 0", "int10 1003 bl=01", "cursor 6 7"}},
    };
    for (const ExitCase& c : cases) {
        const sim::SimResult r = RunReader(reader::NumberedLines(30, "#Title"), "Down Esc", c.adapter);
        const char* name = reader::AdapterName(c.adapter);
        EXPECT_TRUE(r.ended) << name;
        EXPECT_EQ(r.exitCode, 0) << name;
        EXPECT_EQ(r.events, c.events) << name;
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(r.RowText(row), std::string(80, ' ')) << name << " row " << row;
            EXPECT_TRUE(reader::AttrSpan(r, row, 1, 80, 0x07)) << name << " row " << row;
        }
        EXPECT_EQ(r.cursorColumn, 1) << name;
        EXPECT_EQ(r.cursorRow, 1) << name;
        EXPECT_TRUE(r.cursorVisible) << name;
    }
}

TEST(Exit, QQuitsAsEscDoes) {
    const sim::SimResult esc = RunReader(reader::NumberedLines(30, "#Title"), "Down Esc");
    for (const char* keys : {"Down q", "Down Q"}) {
        const sim::SimResult r = RunReader(reader::NumberedLines(30, "#Title"), keys);
        EXPECT_TRUE(r.ended) << keys;
        EXPECT_EQ(r.exitCode, 0) << keys;
        EXPECT_EQ(r.events, esc.events) << keys;
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.RowText(row), esc.RowText(row)) << keys << " row " << row;
    }
}

TEST(Exit, CtrlBreakRunsTheExitSequence) {
    for (const char* keys : {"Ctrl-Break", "F \"ab\" Ctrl-Break", "F1 Ctrl-Break"}) {
        const sim::SimResult r = RunReader(reader::NumberedLines(30), keys);
        EXPECT_TRUE(r.ended) << keys;
        EXPECT_EQ(r.exitCode, 0) << keys;
        EXPECT_TRUE(reader::HasEvent(r, "int10 1003 bl=01")) << keys << ": blinking restored";
        EXPECT_EQ(r.RowText(2), std::string(80, ' ')) << keys;
        EXPECT_EQ(r.cursorStart, 6) << keys;
    }
}

// A Ctrl-Break typed while a message shows is taken at the next key read:
// the message keeps its two seconds, then the exit sequence runs.
TEST(Exit, CtrlBreakDuringTheMessageWaitsForItsEnd) {
    const sim::SimResult r = RunReader(reader::NumberedLines(30), "F \"zz\" Enter +Ctrl-Break");
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 0);
    const auto message = std::find(r.events.begin(), r.events.end(), "delay 2000");
    const auto blinkOn = std::find(r.events.begin(), r.events.end(), "int10 1003 bl=01");
    ASSERT_NE(message, r.events.end()) << "NOT FOUND was shown";
    ASSERT_NE(blinkOn, r.events.end()) << "blinking restored";
    EXPECT_LT(message, blinkOn);
    EXPECT_EQ(r.RowText(25), std::string(80, ' '));
}

TEST(Exit, RunsStartFromProgramStartValues) {
    // A run that changed the insert mode, the find text and the picks leaves
    // nothing behind for the next run.
    const std::string picks = "\x0F" "3\r" + reader::NumberedLines(40);
    RunReader(picks, "F Ins \"zz\" Enter Esc");
    const sim::SimResult r = RunReader(reader::NumberedLines(40), "R F");
    EXPECT_EQ(reader::Cells(r, 25, 7, 28), std::string(28, ' ')) << "the find text starts empty";
    const sim::SimResult insert = RunReader(reader::NumberedLines(40), "F \"abc\" Home x");
    EXPECT_EQ(reader::Cells(insert, 25, 7, 4), "xabc") << "insert mode again";
    const sim::SimResult help = RunReader(reader::NumberedLines(40), "F1");
    EXPECT_EQ(Trimmed(help, 14).substr(19), "Home    : go to start of document");
}

}  // namespace
