// The document block at start-up: header line, line index, menu picks, the
// texts the index cannot hold, and a last line without its CR.
#include <gtest/gtest.h>

#include "reader_run.h"

using reader::RunReader;
using reader::Trimmed;

namespace {

// One text and what rows 1 and 2 must show for it. Without a header BodyStart is 1 and no title is
// drawn, so row 1 keeps 0x07; with one it takes the status attribute, here 0x90.
struct HeaderCase {
    const char* name;
    std::string text;
    std::string row1;
    uint8_t row1Attr;
    std::string row2;
};

// The header's first byte is a mark and is not shown. A tab becomes eight blanks wherever it
// stands, not a jump to a tab stop: in "A\tB" the A is in column 1, the blanks in 2 to 9 and the B
// in column 10.
TEST(DocumentBlock, HeaderLineGivesTheTitle) {
    const HeaderCase cases[] = {
        {"no header", "Hello\rWorld\r", "", 0x07, "Hello"},
        {"hash header", "#My title\rBody\r", "My title", 0x90, "Body"},
        {"empty title", "#\rBody\r", "", 0x90, "Body"},
        {"p header", "pPrintable\rBody\r", "Printable", 0x90, "Body"},
        {"f header", "fFiled\rBody\r", "Filed", 0x90, "Body"},
        {"upper-case F is text", "FTitle\rBody\r", "", 0x07, "FTitle"},
        {"tab in title", "#A\tB\rBody\r", "A        B", 0x90, "Body"},
        {"codes in title shown", "#A\x03" "B\x0F" "12\rBody\r", "A\x03" "B\x0F" "12", 0x90, "Body"},
    };
    for (const HeaderCase& c : cases) {
        const sim::SimResult r = RunReader(c.text, "");
        EXPECT_EQ(Trimmed(r, 1), c.row1) << c.name;
        // All 80 columns are checked, since even an empty title is filled out to the right edge.
        EXPECT_TRUE(reader::AttrSpan(r, 1, 1, 80, c.row1Attr)) << c.name;
        EXPECT_EQ(Trimmed(r, 2), c.row2) << c.name;
    }
}

TEST(DocumentBlock, LongTitleIsCutAndColumn80StaysBlank) {
    const sim::SimResult r = RunReader("#" + std::string(90, 'T') + "\rBody\r", "");
    // The title loop writes 80 of the 90 letters, then a blank goes over column 80, which leaves
    // 79.
    EXPECT_EQ(r.RowText(1), std::string(79, 'T') + " ");
    EXPECT_EQ(Trimmed(r, 2), "Body");
}

// The indicator (columns 1-7 and 76-79) tells where the index says the end is.
struct IndexCase {
    const char* name;
    std::string text;
    std::string keys;
    std::string status;   // columns 1-7
    std::string number;   // columns 76-79
    int row;
    std::string rowText;
};

TEST(DocumentBlock, LineIndexCountsBodyLines) {
    const IndexCase cases[] = {
        {"header only", "#Only a title\r", "", " End   ", "  23", 2, ""},
        {"three empty lines", "\r\r\rFourth\r", "", " End   ", "  23", 5, "Fourth"},
        {"one short line", "x\r", "", " End   ", "  23", 2, "x"},
        {"empty text", "", "", " End   ", "  23", 2, ""},
        {"30 lines, End", reader::NumberedLines(30), "End", " End   ", "  30", 24, "Line 30"},
        {"header and 30 lines", reader::NumberedLines(30, "#T"), "End", " End   ", "  30", 2, "Line 8"},
    };
    for (const IndexCase& c : cases) {
        const sim::SimResult r = RunReader(c.text, c.keys);
        EXPECT_EQ(reader::Cells(r, 25, 1, 7), c.status) << c.name;
        EXPECT_EQ(reader::Cells(r, 25, 76, 4), c.number) << c.name;
        EXPECT_EQ(Trimmed(r, c.row), c.rowText) << c.name;
    }
}

// For "One\rTwo" EndPos is 7 and the line starts are 1 and 5. The open line gets a further entry
// of 9, EndPos + 2, as if a CR stood at 8, so LastLine is 2.
TEST(DocumentBlock, LastLineWithoutCrIsShownWhole) {
    const sim::SimResult shortDoc = RunReader("One\rTwo", "");
    EXPECT_EQ(Trimmed(shortDoc, 3), "Two");
    EXPECT_EQ(Trimmed(shortDoc, 4), "");

    std::string text = reader::NumberedLines(29) + "Line 30";
    const sim::SimResult end = RunReader(text, "End");
    EXPECT_EQ(Trimmed(end, 24), "Line 30");
    EXPECT_EQ(reader::Cells(end, 25, 1, 7), " End   ");
    EXPECT_EQ(reader::Cells(end, 25, 76, 4), "  30");
    const sim::SimResult down = RunReader(text, "Down Down Down Down Down Down Down Down");
    EXPECT_EQ(Trimmed(down, 24), "Line 30");
    EXPECT_EQ(Trimmed(down, 2), "Line 8");
}

// A refused block never gets to the key loop. If one were accepted, Esc would end the run with
// exit code 0, which the callers tell from the expected 1.
sim::SimResult RunRawBlock(std::vector<uint8_t> block) { return reader::RunBlock(block, "Esc"); }

TEST(DocumentBlock, RefusesBlocksOutsideTheLimits) {
    struct Refusal {
        const char* name;
        std::vector<uint8_t> block;
        const char* message;
    };
    std::vector<uint8_t> zero = blockfile::Build("Body\r");
    // The block's first two bytes hold the text end, low byte first. It is one more than the
    // number of text bytes.
    zero[0] = zero[1] = 0;
    std::vector<uint8_t> tooLong = blockfile::Build("Body\r");
    // 10002 stands for 10,001 bytes, one too many. The block itself stays short, which does no
    // harm because the length is refused before any text is read.
    tooLong[0] = 10002 & 0xFF;
    tooLong[1] = 10002 >> 8;
    // The two line cases meet different tests. With 6999 line ends the table is full after 6998
    // while one is still to come, so the pass over line ends refuses. With 6998 and an "x" that
    // pass succeeds, and the extra entry for the open line is what goes over the limit.
    const Refusal refusals[] = {
        {"text end 0", zero, "Document block damaged: text end is 0"},
        {"text end 10002", tooLong, "Document block damaged: text longer than 10000 bytes"},
        {"6999 line ends", blockfile::Build(std::string(6999, '\r')), "Document block damaged: more than 6998 lines"},
        {"6998 line ends and an open line", blockfile::Build(std::string(6998, '\r') + "x"),
         "Document block damaged: more than 6998 lines"},
        {"header without CR", blockfile::Build("#Title without end"),
         "Document block damaged: header line has no line end"},
    };
    for (const Refusal& c : refusals) {
        const sim::SimResult r = RunRawBlock(c.block);
        EXPECT_TRUE(r.ended) << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        // The check comes before InitVideo and the mode set, so a refusal must leave no trace but
        // its message and exit code.
        EXPECT_TRUE(r.events.empty()) << c.name << ": nothing was set up";
        EXPECT_EQ(r.videoMode, 3) << c.name;
        EXPECT_EQ(Trimmed(r, 1), c.message) << c.name;
    }
}

// The large form's limits, exactly: the most it holds is read, one more
// refused with the large block's own numbers.
TEST(DocumentBlock, RefusesLargeBlocksOutsideTheirLimits) {
    std::vector<uint8_t> tooLong = blockfile::BuildLarge("Body\r");
    // 64002 is above 32767, so this also shows that the text end is compared as an unsigned
    // number.
    tooLong[0] = 64002 & 0xFF;
    tooLong[1] = 64002 >> 8;
    // The last header is 20,001 bytes long, more than a classic block holds, so the search for its
    // CR has to run through a text of the large size.
    const struct {
        const char* name;
        std::vector<uint8_t> block;
        const char* message;
    } refusals[] = {
        {"text end 64002", tooLong, "Document block damaged: text longer than 64000 bytes"},
        {"16001 line ends", blockfile::BuildLarge(std::string(16001, '\r')),
         "Document block damaged: more than 16000 lines"},
        {"16000 line ends and an open line", blockfile::BuildLarge(std::string(16000, '\r') + "x"),
         "Document block damaged: more than 16000 lines"},
        {"header without CR", blockfile::BuildLarge("#" + std::string(20000, 'a')),
         "Document block damaged: header line has no line end"},
    };
    for (const auto& c : refusals) {
        const sim::SimResult r = RunRawBlock(c.block);
        EXPECT_TRUE(r.ended && r.exitCode == 1) << c.name;
        EXPECT_EQ(Trimmed(r, 1), c.message) << c.name;
    }
}

// With LastLine at 16000 the table also needs entry 16001 for the start of a further line and
// 16002 for kPastEndMark, so this fails if the room for those two is lost.
TEST(DocumentBlock, AcceptsTheLargestLargeIndex) {
    // 16,000 line ends fill the large table exactly; End shows the last of
    // them, its five-digit number up to column 80.
    const sim::SimResult r = reader::RunBlock(blockfile::BuildLarge(std::string(15999, '\r') + "Last\r"), "End");
    EXPECT_EQ(Trimmed(r, 24), "Last");
    // Columns 70 to 80 are eleven cells: " quit " takes six and the number the five from column
    // 76.
    EXPECT_EQ(reader::Cells(r, 25, 70, 11), " quit 16000");
    const sim::SimResult up = reader::RunBlock(blockfile::BuildLarge(std::string(15999, '\r') + "Last\r"), "End Up");
    EXPECT_EQ(reader::Cells(up, 25, 70, 11), " quit 15999");
    const sim::SimResult four = reader::RunBlock(blockfile::BuildLarge(std::string(9999, '\r')), "End");
    // A four-digit number also starts at column 76, which leaves column 80 blank.
    EXPECT_EQ(reader::Cells(four, 25, 70, 11), " quit 9999 ");
    // A text of 64,000 bytes (TextEnd 64,001) is read to its last byte, and
    // found there.
    const std::string full = "Line 1\r" + std::string(64000 - 7 - 6, 'a') + "\rTail\r";
    ASSERT_EQ(full.size(), 64000u);
    const sim::SimResult big = reader::RunBlock(blockfile::BuildLarge(full), "");
    EXPECT_EQ(big.RowText(3), std::string(80, 'a'));
    EXPECT_EQ(Trimmed(big, 4), "Tail");
    // The word typed in lower case must match "Tail", which lies in the last five bytes of the
    // text.
    const sim::SimResult found = reader::RunBlock(blockfile::BuildLarge(full), "F \"tail\" Enter");
    EXPECT_EQ(Trimmed(found, 4), "Tail");
    EXPECT_NE(Trimmed(found, 25).find("End"), std::string::npos);
}

// The same limits for the classic form, whose last line number has four digits and so ends at
// column 79.
TEST(DocumentBlock, AcceptsTheLargestIndex) {
    // 6,998 line ends fill the table exactly; End shows the last of them.
    const sim::SimResult r = reader::RunBlock(blockfile::Build(std::string(6997, '\r') + "Last\r"), "End");
    EXPECT_EQ(Trimmed(r, 24), "Last");
    EXPECT_EQ(reader::Cells(r, 25, 76, 4), "6998");
    // A text of 10,000 bytes (TextEnd 10,001) is read to its last byte; its
    // wide middle line is cut at column 80.
    const std::string full = "Line 1\r" + std::string(10000 - 7 - 6, 'a') + "\rTail\r";
    ASSERT_EQ(full.size(), 10000u);
    const sim::SimResult big = reader::RunBlock(blockfile::Build(full), "");
    // Row 3 holds the second line, 9,987 letters long; it is cut and not wrapped, so "Tail"
    // follows directly on row 4.
    EXPECT_EQ(big.RowText(3), std::string(80, 'a'));
    EXPECT_EQ(Trimmed(big, 4), "Tail");
}

}  // namespace
