// The print dialog and the paged printer job: layout, ranges, page length,
// pauses, cancelling and the printer status.
#include "print_fixture.h"

namespace printing_test {
namespace {

TEST(PrintJob, WholeJobPageLayout) {
    struct Case {
        const char* name;
        int lines;
        const char* keys;
        std::string expected;
    };
    const Case cases[] = {
        {"54 lines fill one page", 54, "P W Enter N N",
         SetPageLength(66) + Header(1) + Printed(1, 54) + LineEnds(6)},
        {"55 lines take a second page", 55, "P W Enter N N",
         SetPageLength(66) + Header(1) + Printed(1, 54) + "\f" + Header(2) + Printed(55, 55) + LineEnds(59)},
        {"page length 13 prints a line a page", 10, "P W \"13\" Enter N N",
         [] {
             std::string out = SetPageLength(13);
             for (int page = 1; page <= 10; ++page) out += (page > 1 ? "\f" : "") + Header(page) + Printed(page, page);
             return out + LineEnds(59);
         }()},
        {"empty body", 0, "P W Enter N N", SetPageLength(66) + Header(1) + LineEnds(60)},
    };
    for (const Case& c : cases) {
        sim::SimResult result = RunReader(Doc('p', c.lines), c.keys);
        EXPECT_EQ(result.lpt1, c.expected) << c.name;
        EXPECT_TRUE(ShowsStatusRow(result)) << c.name;
    }
}

TEST(PrintJob, HeaderOfPageTenHasTwoDigits) {
    EXPECT_EQ(Header(10).substr(0, 75), std::string(71, ' ') + "10.\r");
}

TEST(PrintJob, DocumentRowsUntouched) {
    sim::SimResult before = RunReader(Doc('p', 60), "PgDn");
    sim::SimResult after = RunReader(Doc('p', 60), "PgDn P W Enter Y N N");
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(after.RowText(row), before.RowText(row)) << "row " << row;
}

TEST(PrintJob, ScreenOnlyRanges) {
    struct Case {
        const char* name;
        int lines;
        const char* keys;
        int first, last;
    };
    const Case cases[] = {
        {"first page", 60, "P S N", 1, 23},
        {"after PgDn", 60, "PgDn P S N", 23, 45},
        {"last page", 60, "End P S N", 38, 60},
        {"document shorter than a screen", 5, "P S N", 1, 5},
        {"view past the end after a find", 30, "F \"Line 30\" Enter P S N", 20, 30},
    };
    for (const Case& c : cases) {
        sim::SimResult result = RunReader(Doc('p', c.lines), c.keys);
        int count = c.last - c.first + 1;
        EXPECT_EQ(result.lpt1, SetPageLength(66) + Header(1) + Printed(c.first, c.last) + LineEnds(60 - count))
            << c.name;
    }
}

// A screen-only job asks no page length but uses the one an earlier job set.
TEST(PrintJob, ScreenOnlyKeepsEarlierPageLength) {
    sim::SimResult result = RunReader(Doc('p', 23), "P W \"30\" Enter N N P S N");
    std::string first = SetPageLength(30) + Header(1) + Printed(1, 18) + "\f" + Header(2) + Printed(19, 23);
    EXPECT_EQ(result.lpt1, first + LineEnds(55) + first + LineEnds(55));
}

TEST(PrintJob, PageLengthAccepted) {
    struct Case {
        const char* typed;  // key tokens
        int length;
    };
    const Case cases[] = {
        {"6 6", 66}, {"1 3", 13}, {"1 9 9", 199}, {"Space 7 0", 70}, {"$ 4 2", 66}, {"+ 2 0", 20},
    };
    for (const Case& c : cases) {
        sim::SimResult result = RunReader(Doc('p', 1), std::string("P W ") + c.typed + " Enter N N");
        ASSERT_GE(result.lpt1.size(), 3u) << c.typed;
        EXPECT_EQ(result.lpt1.substr(0, 3), SetPageLength(c.length)) << c.typed;
    }
}

// A rejected entry offers the field again; a text that is no number also
// resets the page length to 66, a number out of range leaves it alone.
TEST(PrintJob, PageLengthRejected) {
    struct Case {
        const char* typed;  // key tokens
        const char* shown;
        int lengthAfter;
    };
    const Case cases[] = {
        {"1 2", "12   ", 30},      {"2 0 0", "200  ", 30}, {"3 0 0", "300  ", 30}, {"$ C 8", "200  ", 30},
        {"- 5", "-5   ", 30},      {"a b c", "66   ", 66}, {"6 6 Space", "66   ", 66},
        {"x Backspace", "66   ", 66},
    };
    for (const Case& c : cases) {
        std::string keys = std::string("P W \"30\" Enter N N P W ") + c.typed + " Enter";
        sim::SimResult asked = RunReader(Doc('p', 1), keys);
        std::string row = asked.RowText(25);
        EXPECT_EQ(row.substr(0, 23), "Printing page length:  ") << c.typed;
        EXPECT_EQ(row.substr(23, 5), c.shown) << c.typed;

        sim::SimResult later = RunReader(Doc('p', 1), keys + " Esc P S N");
        size_t second = later.lpt1.rfind("\x1B" "C");
        ASSERT_NE(second, std::string::npos) << c.typed;
        EXPECT_EQ(later.lpt1.substr(second, 3), SetPageLength(c.lengthAfter)) << c.typed;
    }
}

TEST(PrintJob, DialogTexts) {
    struct Case {
        char header;
        const char* keys;
        const char* row25;
    };
    const Case cases[] = {
        {'f', "P", "Send to <P>rinter or <F>ile ? "},
        {'f', "P P", "<S>creen only or <W>hole manuscript ? "},
        {'p', "P", "<S>creen only or <W>hole manuscript ? "},
        {'f', "P P W", "Printing page length:  66   "},
        {'f', "P P W Enter", "Pause after each page ? (Y/N) "},
        {'f', "P P W Enter N", "Send standard Epson printer codes ? (Y/N) "},
        {'f', "P F S", "Send special style characters to file ? (Y/N) "},
        {'f', "P F S N", "Send to file: OUTFILE                     "},
    };
    for (const Case& c : cases) {
        sim::SimResult result = RunReader(Doc(c.header, 3), c.keys);
        std::string expected = c.row25;
        EXPECT_EQ(result.RowText(25).substr(0, expected.size()), expected) << c.header << ": " << c.keys;
        EXPECT_EQ(result.AttrAt(1, 25), 0x1E) << c.header << ": " << c.keys;
    }
}

TEST(PrintJob, PausePerPage) {
    const std::string page1 = SetPageLength(66) + Header(1) + Printed(1, 54) + "\f";
    // The sheet is out before the question, and the banner stands behind it.
    sim::SimResult asked = RunReader(Doc('p', 55), "P W Enter Y N");
    EXPECT_EQ(asked.lpt1, page1);
    EXPECT_EQ(asked.RowText(25).substr(0, 34), "Continue with next page ? (Y/N)   ");

    EXPECT_EQ(RunReader(Doc('p', 55), "P W Enter Y N Y").lpt1, page1 + Header(2) + Printed(55, 55) + LineEnds(59));
    sim::SimResult stopped = RunReader(Doc('p', 55), "P W Enter Y N N");
    EXPECT_EQ(stopped.lpt1, page1);
    EXPECT_TRUE(ShowsStatusRow(stopped));
}

// Esc at the destination, range, page-length or file-name question ends the
// job with nothing opened or sent.
TEST(PrintJob, EscAtEachQuestion) {
    const char* scripts[] = {"P Esc", "P P Esc", "P F Esc", "P P W Esc", "P F W N Esc", "P F W Y x Esc"};
    for (const char* keys : scripts) {
        TempDir dir;
        sim::SimConfig config = Config(Doc('f', 3), keys);
        config.dir = dir.path.string();
        sim::SimResult result = RunReader(config);
        EXPECT_EQ(result.lpt1, "") << keys;
        EXPECT_EQ(dir.Count(), 0u) << keys;
        EXPECT_TRUE(ShowsStatusRow(result)) << keys;
    }
}

// Only Y and N answer a yes/no question; lower case counts.
TEST(PrintJob, YesNoAnswers) {
    const std::string expected = SetPageLength(66) + Header(1) + Printed(1, 2) + LineEnds(58);
    EXPECT_EQ(RunReader(Doc('f', 2), "p p w Enter Esc x ext:21 n n").lpt1, expected);
    EXPECT_EQ(RunReader(Doc('p', 2), "p w Enter y n").lpt1, expected);
}

// Both bytes of an extended key are tested like typed characters: Alt-]
// (0, then 27) is an Esc at the range question.
TEST(PrintJob, ExtendedKeyBytesTestedAlone) {
    sim::SimResult result = RunReader(Doc('p', 2), "P ext:27 W Enter N N");
    EXPECT_EQ(result.lpt1, "");
}

// Ctrl-Break mid-job ends the program at the next key test, through the exit
// sequence: the printer has what went out before it and nothing after. Here
// the break comes with the answer to the second page's pause, one character
// into that page.
TEST(PrintJob, CtrlBreakWhileSendingEndsTheProgram) {
    const sim::SimResult r = sim::Run(Config(Doc('p', 60), "P W Enter Y N Y +Ctrl-Break"));
    EXPECT_EQ(r.fault, "");
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lpt1, SetPageLength(66) + Header(1) + Printed(1, 54) + "\f" + Header(2) + "L");
    EXPECT_EQ(r.events.back(), "cursor 6 7") << "the exit sequence ran";
    EXPECT_EQ(r.RowText(25), std::string(80, ' '));
}

TEST(PrintJob, EscWhileSendingStopsAfterHeader) {
    EXPECT_EQ(RunReader(Doc('p', 55), "P W Enter N N +Esc").lpt1, SetPageLength(66) + Header(1));
    EXPECT_EQ(RunReader(Doc('p', 55), "P S N +Esc").lpt1, SetPageLength(66) + Header(1));
}

// A key typed while sending is swallowed: F does not start a find.
TEST(PrintJob, KeysWhileSendingSwallowed) {
    sim::SimResult result = RunReader(Doc('p', 3), "P W Enter N N +F");
    EXPECT_EQ(result.lpt1, SetPageLength(66) + Header(1) + Printed(1, 3) + LineEnds(57));
    EXPECT_TRUE(ShowsStatusRow(result));
}

TEST(PrintJob, PrinterNotReady) {
    const sim::PrinterStatus failing[] = {sim::PrinterStatus::Busy, sim::PrinterStatus::Offline,
                                          sim::PrinterStatus::PaperOut, sim::PrinterStatus::Error};
    for (sim::PrinterStatus status : failing) {
        sim::SimConfig config = Config(Doc('p', 3), "P W");
        config.printer = status;
        config.every = true;
        sim::SimResult result = RunReader(config);
        int s = static_cast<int>(status);
        EXPECT_EQ(result.lpt1, "") << s;
        EXPECT_TRUE(StartsWith(ScreenRow(result.output, "--- delay 2000", 25), "   PRINTER NOT READY    ")) << s;
        EXPECT_TRUE(BellThenMessage(result)) << s;
        EXPECT_TRUE(ShowsStatusRow(result)) << s;
    }
}

// Repeat searches only while the last field, whoever showed it, was accepted.
TEST(PrintJob, FieldAcceptedSharedWithRepeat) {
    std::string doc = "f\r" + Body(1, 39) + "zebra\r" + Body(41, 49) + "zebra\r" + Body(51, 60);
    // Finding the second zebra (line 50) brings the first (line 40) to the top row.
    EXPECT_EQ(RunReader(doc, "F \"zebra\" Enter Home P P W Esc R").RowText(2).substr(0, 7), "Line 1 ");
    EXPECT_EQ(RunReader(doc, "F \"zebra\" Enter Home P P W Enter N N R").RowText(2).substr(0, 7), "zebra  ");
}

}  // namespace
}  // namespace printing_test
