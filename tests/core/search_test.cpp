// Find and repeat: where the scan finds a text, where the page moves, which
// cells the highlight covers, and when nothing happens.
#include <gtest/gtest.h>

#include "reader_run.h"

using reader::RunReader;
using reader::Doc;
using reader::Trimmed;

namespace {

// The match attribute on a colour display. Monochrome uses another value, so Check is only for
// runs on the default adapter.
constexpr uint8_t kMatch = 0x1A;


struct FindCase {
    const char* name;
    std::string text;
    std::string keys;
    // 0 skips the check, for a text whose first row does not read "Line n".
    int top;          // line on row 2
    int row;          // row of the highlight; 0: not found
    std::string cols; // 'm' marks a cell in the match attribute, from column 1
};

// Runs one case and takes one of two paths: with row 0 it wants the two-second message and no
// highlight at a row start, otherwise no message and exactly the marked cells.
void Check(const FindCase& c) {
    const sim::SimResult r = RunReader(c.text, c.keys);
    if (c.top != 0) {
        EXPECT_EQ(Trimmed(r, 2), "Line " + std::to_string(c.top)) << c.name;
    }
    if (c.row == 0) {
        EXPECT_TRUE(reader::HasEvent(r, "delay 2000")) << c.name << ": NOT FOUND shown";
        for (int row = 2; row <= 24; ++row) EXPECT_FALSE(reader::AttrSpan(r, row, 1, 1, kMatch)) << c.name;
        // Without a match there is no row whose cells could be compared with cols.
        return;
    }
    EXPECT_FALSE(reader::HasEvent(r, "delay 2000")) << c.name;
    for (int column = 1; column <= 80; ++column) {
        // cols may be shorter than the row. The length test comes first, so the string is not read
        // past its end, and the remaining columns count as unmarked.
        const bool marked = column <= static_cast<int>(c.cols.size()) && c.cols[column - 1] == 'm';
        // Compares in both directions: a missing highlight fails, and so does one cell too many.
        EXPECT_EQ(r.AttrAt(column, c.row) == kMatch, marked) << c.name << ": column " << column;
    }
    // A match cut at column 80 would continue in column 1 of the next row if the drawing did not
    // stop there.
    EXPECT_NE(r.AttrAt(1, c.row + 1), kMatch) << c.name << ": nothing spills onto the next row";
}

TEST(Find, MovesThePageAndHighlightsTheMatch) {
    const FindCase cases[] = {
        {"first character of the body", "zebra first\r" + Doc(40, {}), "F \"zebra\" Enter", 0, 2, "mmmmm"},
        {"line 5", Doc(60, {{5, "a zebra"}}), "F \"zebra\" Enter", 1, 6, "  mmmmm"},
        {"line 40", Doc(60, {{40, "a zebra"}}), "F \"zebra\" Enter", 30, 12, "  mmmmm"},
        {"line 11", Doc(60, {{11, "zebra"}}), "F \"zebra\" Enter", 1, 12, "mmmmm"},
        {"line 12", Doc(60, {{12, "zebra"}}), "F \"zebra\" Enter", 2, 12, "mmmmm"},
        {"even when already visible", Doc(60, {{15, "zebra"}}), "F \"zebra\" Enter", 5, 12, "mmmmm"},
        {"case-blind", Doc(60, {{20, "ZeBrA"}}), "F \"zEbRa\" Enter", 10, 12, "mmmmm"},
        {"one character at a line start", Doc(60, {{7, "q here"}}), "F q Enter", 1, 8, "m"},
        {"after a tab", Doc(60, {{3, "\tzebra"}}), "F \"zebra\" Enter", 1, 4, "        mmmmm"},
        {"across attribute codes", Doc(60, {{3, "z\x03" "eb\x04" "ra"}}), "F \"zebra\" Enter", 1, 4, "mmmmm"},
        {"across a link", Doc(60, {{3, "ze\x0F" "12bra"}}), "F \"zebra\" Enter", 1, 4, "mmmmm"},
        {"across links side by side", Doc(60, {{3, "ze\x0F" "1\x0F" "2bra"}}), "F \"zebra\" Enter", 1, 4, "mmmmm"},
        {"across a link with shown digits", Doc(60, {{3, "ze\x0F\x03" "12bra"}}), "F \"zebra\" Enter", 1, 4,
         "mm  mmm"},
        {"after a tilde pair", Doc(60, {{3, "~1zebra"}}), "F \"zebra\" Enter", 1, 4, "  mmmmm"},
        {"cut at column 80", Doc(60, {{3, std::string(78, 'w') + "zebra"}}), "F \"zebra\" Enter", 1, 4,
         std::string(78, ' ') + "mm"},
        {"Find again finds the first", Doc(60, {{5, "zebra"}, {30, "zebra"}}), "F \"zebra\" Enter F Enter", 1, 6,
         "mmmmm"},
        {"Repeat finds the next", Doc(60, {{5, "zebra"}, {30, "zebra"}}), "F \"zebra\" Enter R", 20, 12, "mmmmm"},
        {"Repeat never overlaps", Doc(60, {{5, "aaaa"}}), "F \"aa\" Enter R", 1, 6, "  mm"},
        {"/ finds and n repeats", Doc(60, {{5, "zebra"}, {30, "zebra"}}), "/ \"zebra\" Enter n", 20, 12, "mmmmm"},
        {"code page 437 letters", Doc(60, {{3, "a caf\x82"}, {4, "cafeteria"}}), "F \"caf\" 0x82 Enter", 1, 4, "  mmmm"},
        {"N repeats too", Doc(60, {{5, "zebra"}, {30, "zebra"}}), "F \"zebra\" Enter N", 20, 12, "mmmmm"},
        {"ED in FED", Doc(60, {{3, "FED"}}), "F \"ed\" Enter", 1, 4, " mm"},
        {"last line without CR", Doc(59, {}) + "zebra", "F \"zebra\" Enter", 50, 12, "mmmmm"},
    };
    // The marks follow screen columns, not bytes. Hidden link digits take no cell, but an
    // attribute code between the link code and its digits makes them visible, and they then stay
    // unlit between "ze" and "bra". In "aaaa" the first match covers columns 1 and 2, so Repeat
    // lights 3 and 4.
    for (const FindCase& c : cases) Check(c);
}

TEST(Find, FailsWithoutMovingThePage) {
    const FindCase cases[] = {
        {"ED in FEED", Doc(60, {{3, "FEED"}}), "PgDn F \"ed\" Enter", 23, 0, ""},
        {"AAB in AAAB", Doc(60, {{3, "AAAB"}}), "PgDn F \"aab\" Enter", 23, 0, ""},
        {"only a..z are case-blind", Doc(60, {{3, "[x]"}}), "PgDn F \"{x}\" Enter", 23, 0, ""},
        {"never across a line end", Doc(60, {{3, "ze"}, {4, "bra"}}), "PgDn F \"zebra\" Enter", 23, 0, ""},
        {"never across a tab", Doc(60, {{3, "ze\tbra"}}), "PgDn F \"zebra\" Enter", 23, 0, ""},
        {"a link's digits are never compared", Doc(60, {{3, "x\x0F" "12y"}}), "PgDn F \"x12\" Enter", 23, 0, ""},
        {"nor those of a second link right after", Doc(60, {{3, "x\x0F" "1\x0F" "7y"}}), "PgDn F \"7y\" Enter", 23, 0,
         ""},
    };
    for (const FindCase& c : cases) Check(c);
}

TEST(Find, NotFoundMessageThenStatusAgain) {
    // The text and a blank; the rest of the row keeps the status row.
    EXPECT_EQ(reader::MessageRow(Doc(30, {}), "F \"zebra\" Enter").substr(0, 23), "    NOT FOUND    <F>ind");
    const sim::SimResult r = RunReader(Doc(30, {}), "F \"zebra\" Enter");
    EXPECT_FALSE(reader::HasEvent(r, "bell"));
    EXPECT_EQ(reader::Cells(r, 25, 1, 7), " More..");
    EXPECT_EQ(reader::Cells(r, 25, 18, 6), "<F>ind");
}

TEST(Find, RepeatAfterNotFoundSearchesFromTheSameMatch) {
    const std::string text = Doc(60, {{5, "zebra"}});
    const sim::SimResult r = RunReader(text, "F \"zebra\" Enter R R");
    EXPECT_EQ(reader::CountEvents(r, "delay 2000"), 2);
    EXPECT_EQ(Trimmed(r, 2), "Line 1");
    // The second Repeat fails after the last occurrence and leaves the page.
    const sim::SimResult again = RunReader(Doc(60, {{5, "zebra"}, {45, "zebra"}}), "F \"zebra\" Enter R R");
    EXPECT_EQ(reader::CountEvents(again, "delay 2000"), 1);
    EXPECT_EQ(Trimmed(again, 2), "Line 35");
}

TEST(Find, NothingHappensWithoutAConfirmedText) {
    const std::string text = Doc(60, {{5, "zebra"}, {40, "zebra"}});
    struct QuietCase {
        const char* name;
        std::string text;
        const char* keys;
        const char* row2;
    };
    // With the 'p' header, body line k reads "Line k+1".
    const QuietCase cases[] = {
        {"Repeat before any Find", text, "R", "Line 1"},
        {"Esc at the prompt", text, "F \"zebra\" Esc R", "Line 1"},
        {"Enter on an empty field", text, "F Enter R", "Line 1"},
        {"Esc after a confirmed Find", text, "F \"zebra\" Enter PgDn F Esc R", "Line 23"},
        {"a print prompt left with Esc", Doc(60, {{1, "pPrinter"}, {5, "zebra"}, {40, "zebra"}}),
         "F \"zebra\" Enter P W Esc R", "Line 2"},
    };
    for (const QuietCase& c : cases) {
        const sim::SimResult r = RunReader(c.text, c.keys);
        EXPECT_EQ(Trimmed(r, 2), c.row2) << c.name;
        // Nothing to search for is not the same as not found, so no message may appear.
        EXPECT_FALSE(reader::HasEvent(r, "delay 2000")) << c.name;
        EXPECT_EQ(reader::Cells(r, 25, 18, 6), "<F>ind") << c.name << ": the status row is back";
    }
}

TEST(Find, ViewBeyondTheLastLine) {
    const sim::SimResult found = RunReader(Doc(60, {{58, "zebra"}}), "F \"zebra\" Enter");
    EXPECT_EQ(Trimmed(found, 2), "Line 48");
    EXPECT_EQ(Trimmed(found, 15), "");
    EXPECT_EQ(reader::Cells(found, 25, 1, 7), " End   ");
    // The number is that of the bottom row, 48 + 22 = 70, even though the text has only 60 lines.
    EXPECT_EQ(reader::Cells(found, 25, 76, 4), "  70");
    const sim::SimResult down = RunReader(Doc(60, {{58, "zebra"}}), "F \"zebra\" Enter Down");
    // Down has nothing more to show and leaves the view alone; Up moves it by one line and does
    // not jump back to the last full page.
    EXPECT_EQ(Trimmed(down, 2), "Line 48");
    const sim::SimResult up = RunReader(Doc(60, {{58, "zebra"}}), "F \"zebra\" Enter Up");
    EXPECT_EQ(Trimmed(up, 2), "Line 47");
    EXPECT_EQ(Trimmed(up, 15), "Line 60");
    EXPECT_EQ(Trimmed(up, 16), "");
    EXPECT_EQ(reader::Cells(up, 25, 76, 4), "  69");
}

TEST(Find, MatchColourOnMonochrome) {
    const sim::SimResult r = RunReader(Doc(60, {{5, "zebra"}}), "F \"zebra\" Enter", sim::Adapter::Mda);
    EXPECT_TRUE(reader::AttrSpan(r, 6, 1, 5, 0x70));
    EXPECT_EQ(r.AttrAt(6, 6), 0x07);
}

}  // namespace
