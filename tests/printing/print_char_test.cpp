// What each document character becomes on the printer and in a file.
#include "print_fixture.h"

namespace printing_test {
namespace {

// A one-line whole-document job to the printer of a 'p' document.
std::string PrinterBytes(const std::string& line, bool codes) {
    sim::SimResult result = RunReader("pT\r" + line + "\r", codes ? "P W Enter N Y" : "P W Enter N N");
    return result.lpt1;
}

std::string PrinterJob(const std::string& printedLine) {
    return SetPageLength(66) + Header(1) + printedLine + "\r\n" + LineEnds(59);
}

// A one-line whole-document export of an 'f' document, read back.
std::string FileBytes(const std::string& line, bool styleCodes) {
    TempDir dir;
    sim::SimConfig config = Config("fT\r" + line + "\r", styleCodes ? "P F W Y Enter" : "P F W N Enter");
    config.dir = dir.path.string();
    RunReader(config);
    return dir.Read("OUTFILE");
}

struct CodeCase {
    char code;
    const char* sequence;
    size_t length;
};

const CodeCase kCodes[] = {
    {3, "\x1B-\x01", 3}, {4, "\x1B-\x00", 3}, {6, "\x1B" "E", 2},
    {5, "\x1B" "F", 2},  {16, "\x1B" "4", 2}, {17, "\x1B" "5", 2},
};

TEST(PrintChar, AttributeCodesBecomePrinterSequences) {
    for (const CodeCase& c : kCodes) {
        std::string sequence(c.sequence, c.length);
        EXPECT_EQ(PrinterBytes(std::string("x") + c.code + "y", true), PrinterJob("x" + sequence + "y"))
            << "code " << int(c.code);
    }
}

TEST(PrintChar, DeclinedPrinterCodesSendNothing) {
    EXPECT_EQ(PrinterBytes("a\x03" "b\x04" "c\x06" "d\x05" "e\x10" "f\x11" "g", false), PrinterJob("abcdefg"));
}

TEST(PrintChar, StyleCodesKeptOrDroppedInFile) {
    const std::string line = "a\x03" "b\x04" "c\x06" "d\x05" "e\x10" "f\x11" "g";
    EXPECT_EQ(FileBytes(line, true), line + "\r\n");
    EXPECT_EQ(FileBytes(line, false), "abcdefg\r\n");
}

// Bytes that are not attribute codes translate the same on both paths.
TEST(PrintChar, SameTranslationOnPrinterAndFile) {
    struct Case {
        const char* name;
        std::string line;
        std::string out;
    };
    const Case cases[] = {
        {"tab is 8 blanks", "a\tb\t", "a        b        "},
        {"graphics and LF pass", "\xDC\xFE\x0A~1\x7F", "\xDC\xFE\x0A~1\x7F"},
        {"link code and number dropped", "see \x0F" "12 here", "see  here"},
        {"links side by side all dropped", "see \x0F" "1\x0F" "2\x0F" "1 here", "see  here"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrinterBytes(c.line, true), PrinterJob(c.out)) << c.name;
        EXPECT_EQ(FileBytes(c.line, true), c.out + "\r\n") << c.name;
    }
}

// Attribute codes right after a link code are sent; its digits are not.
TEST(PrintChar, AttributeCodesAfterLinkCodeReachOutput) {
    const std::string line = "go \x0F\x03" "42\x04 on";
    EXPECT_EQ(PrinterBytes(line, true), PrinterJob("go \x1B-\x01\x1B-" + std::string(1, '\0') + " on"));
    EXPECT_EQ(FileBytes(line, true), "go \x03\x04 on\r\n");
    EXPECT_EQ(FileBytes(line, false), "go  on\r\n");
}

}  // namespace
}  // namespace printing_test
