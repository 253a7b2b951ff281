// Clicks: each cell against the keys it stands for. A click's run must end
// on the screen, events and exit of the run that types those keys instead.
#include <gtest/gtest.h>

#include <cstring>

#include "reader_run.h"

using reader::Doc;
using reader::RunReader;

namespace {

// These codes take no column, and neither do the digits after a link code. In the first line of
// kLinks the label 1 is therefore in column 3, "Forty" in 6 to 10 and "bold" from 13. The link's
// text ends at the next attribute code, so a click on column 10 follows it and one on 12 does not.
const std::string kOn = "\x06", kOff = "\x05", kLink = "\x0F";

// Rows 2 .. 7 show lines 1 .. 6 of this page.
const std::string kLinks = Doc(
    60, {{1, "  " + kOn + "1" + kOff + kLink + "40  Forty" + kOn + "  bold" + kOff + " plain"},
         {2, "see " + kLink + "45\ttabbed" + kOn + "x" + kOff},
         {3, "a " + kLink + "50b" + kLink + "55c0" + kLink + "57 end"},
         {4, "9" + kLink + "61"},
         {5, std::string(79, 'x') + "7" + kLink + "30"},
         {6, std::string(80, 'y') + kLink + "20"}});

struct ClickCase {
    const char* what;
    const char* clicks;  // docsim keys with --click
    // Empty when the click must change nothing at all.
    const char* keys;    // the same without: what the clicks stand for
};

// Runs the same text twice, once with clicks and once with keys, and compares the results with
// each other. No expected screen is written down, so a change in what a key does moves both sides
// together.
void ExpectSameRun(const std::string& text, const ClickCase& c) {
    const sim::SimResult clicked = RunReader(text, c.clicks);
    const sim::SimResult typed = RunReader(text, c.keys);
    const std::string context = std::string(c.what) + ": \"" + c.clicks + "\" against \"" + c.keys + "\"";
    EXPECT_EQ(0, std::memcmp(clicked.page, typed.page, sizeof clicked.page)) << context << "\n"
                                                                              << sim::FormatScreen(clicked.page, false);
    // Catches what leaves no trace on the final page, such as a delay or a cursor change.
    EXPECT_EQ(clicked.events, typed.events) << context;
    EXPECT_EQ(clicked.ended, typed.ended) << context;
    EXPECT_EQ(clicked.waiting, typed.waiting) << context;
}

TEST(Pointer, ClicksOnTextRowsFollowLabelsAndLinkText) {
    const ClickCase cases[] = {
        {"a digit label", "--click 3,2", "1"},
        {"the text after the link code", "--click 6,2", "1"},
        {"the link text's last cell", "--click 10,2", "1"},
        {"past an attribute code: not the link's", "--click 12,2", ""},
        {"plain text after it", "--click 20,2", ""},
        {"the blanks before the label", "--click 1,2", ""},
        {"past the line's end", "--click 40,2", ""},
        {"text before a link code", "--click 2,3", ""},
        {"highlighted text after it", "--click 19,3", ""},
        {"a label's link that names no line", "--click 1,5", "9"},
        {"a label in column 80", "--click 80,6", "7"},
        {"a link past column 80", "--click 80,7", ""},
        {"the title row", "--click 3,1", ""},
    };
    for (const ClickCase& c : cases) ExpectSameRun(kLinks, c);
}

TEST(Pointer, LinkTextIsTheLinksOwn) {
    // Each link by its text, where the row shows no label: the line it names
    // comes to the top.
    const struct {
        const char* clicks;
        const char* top;
    } cases[] = {{"--click 7,3", "Line 45"}, {"--click 13,3", "Line 45"}, {"--click 3,4", "Line 50"},
                 {"--click 4,4", "Line 55"}, {"--click 5,4", "Line 55"}, {"--click 7,4", "Line 57"}};
    for (const auto& c : cases) EXPECT_EQ(reader::Trimmed(RunReader(kLinks, c.clicks), 2), c.top) << c.clicks;
    // Following a link also stores its digits as the find text, so the next prompt opens with 45.
    EXPECT_EQ(reader::Cells(RunReader(kLinks, "--click 7,3 F"), 25, 1, 9), "Find: 45 ");
}

TEST(Pointer, ClicksFollowWhatTheScreenShows) {
    const ClickCase cases[] = {
        {"after a line down, row 2 shows line 2", "Down --click 7,2", "--click 7,3"},
        {"the link's digits become the find text", "--click 8,2 F", "1 F"},
        {"typed ahead, in order", "+--click 3,2 +Down", "1 Down"},
    };
    for (const ClickCase& c : cases) ExpectSameRun(kLinks, c);
    ExpectSameRun(Doc(60, {{30, "x 3" + kLink + "10"}}), {"a label after a page step", "PgDn --click 3,9", "PgDn 3"});
    // Past the last line a row is blank: nothing there.
    ExpectSameRun(Doc(10, {{2, "1" + kLink + "9"}}), {"a blank row", "--click 1,20", ""});
}

// The columns between the ranges belong to no word, and a click there must do nothing. Column 47,
// between Up and Down, is one of them.
TEST(Pointer, StatusRowWordsActAsTheirKeys) {
    // Column by column, the key its word names; 0 for none.
    struct Word {
        int first, last;
        const char* key;
    };
    const Word words[] = {{9, 15, "P"},     {18, 23, "F"},     {26, 33, "R"},    {36, 43, "F1"},
                          {46, 46, "Up"},   {48, 48, "Down"},  {50, 53, "PgUp"}, {55, 56, "PgDn"},
                          {58, 59, "Home"}, {61, 63, "End"},   {66, 74, "Esc"}};
    // The 'f' header allows printing, which is what puts the print word in columns 9 to 15.
    const std::string text = reader::NumberedLines(80, "fTitle");
    for (int column = 1; column <= 80; ++column) {
        std::string key;
        for (const Word& w : words)
            if (column >= w.first && column <= w.last) key = w.key;
        const std::string clicks = "PgDn Down --click " + std::to_string(column) + ",25";
        // ClickCase holds bare pointers. The string built for the keys is a temporary that lives
        // until the end of this statement, so the case must not be stored for later use.
        ExpectSameRun(text, {"status row", clicks.c_str(), ("PgDn Down " + key).c_str()});
    }
    // Without a print permission the columns of "<P>rint, " are blank.
    ExpectSameRun(reader::NumberedLines(80, "#Title"), {"no <P>rint", "--click 10,25", ""});
}

// Two rules are tested: the help box closes on a click as on any key, while the find field and the
// print dialog ignore it and wait for the next key.
TEST(Pointer, ModalScreensTakeAClickAsAnyKey) {
    const ClickCase cases[] = {
        {"the help box closes, the link under it is not followed", "F1 --click 3,2", "F1 x"},
        {"a click beside the box closes it too", "F1 --click 70,20", "F1 x"},
        {"the find field passes a click over", "F --click 3,2 \"Forty\" Enter", "F \"Forty\" Enter"},
    };
    for (const ClickCase& c : cases) ExpectSameRun(kLinks, c);
    // The header line becomes the title and gives the print permission that P needs to open its
    // dialog.
    const std::string printable = "fTitle\r" + kLinks;
    ExpectSameRun(printable, {"the print dialog waits on", "P --click 3,3 Esc", "P Esc"});
}

}  // namespace
