// The one number conversion: text to signed 32-bit number and back.
#include <gtest/gtest.h>

#include <string>

#include "common/number.h"

namespace {

// Converts test literals to PString and back so that TextToNumber and NumberToText can be checked
// against plain tables. The length goes into one byte, so a text may have at most 255 characters.
// The first test covers parsing, the second formatting, and the last sends numbers through both,
// which holds only if the parser accepts what the formatter writes, leading blanks included.
PString Make(const std::string& text) {
    PString s;
    s.Length = static_cast<uint8_t>(text.size());
    for (size_t i = 0; i < text.size(); ++i) s.Chars[i] = static_cast<uint8_t>(text[i]);
    return s;
}

// Takes the length from the Length field, so bytes behind the text do not matter and no terminator
// is needed.
std::string Str(const PString& s) { return std::string(reinterpret_cast<const char*>(s.Chars), s.Length); }

struct ParseCase {
    const char* text;
    bool ok;
    int32_t value;
};

// Accepted are blanks, one optional sign, an optional $ for hex and then digits up to the end; a
// tab or a trailing blank is refused. The range is checked with the sign: -$80000000 is the
// smallest number, while $80000000 is refused and not wrapped to a negative value.
const ParseCase kParseCases[] = {
    {"+5", true, 5},
    {"05", true, 5},
    {"$0F", true, 15},
    {"$0f", true, 15},
    {"-0", true, 0},
    {"19", true, 19},
    {"-1", true, -1},
    {"$13", true, 19},
    {" 7", true, 7},
    {"   -$1", true, -1},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, INT32_MIN},
    {"$7FFFFFFF", true, 2147483647},
    {"-$80000000", true, INT32_MIN},
    {"00000000000000000000000042", true, 42},
    {"3x", false, 0},
    {"x", false, 0},
    {"1.5", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"7 ", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"$", false, 0},
    {"+-5", false, 0},
    {"$G", false, 0},
    {"1$2", false, 0},
    {"\t7", false, 0},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"$80000000", false, 0},
    {"$100000000", false, 0},
    {"99999999999999999999", false, 0},
};

TEST(TextToNumber, FollowsTheOneRule) {
    for (const ParseCase& c : kParseCases) {
        // 12345 is a marker: a refused text must leave the caller's variable unchanged.
        int32_t value = 12345;
        const bool ok = TextToNumber(Make(c.text), value);
        EXPECT_EQ(ok, c.ok) << "text \"" << c.text << "\"";
        EXPECT_EQ(value, c.ok ? c.value : 12345) << "text \"" << c.text << "\"";
    }
}

struct FormatCase {
    int32_t value;
    uint8_t width;
    const char* text;
};

// The width is a minimum: 12345 in width 4 keeps all five digits. The null text stands for 72
// blanks and a 1, built in the loop.
const FormatCase kFormatCases[] = {
    {23, 4, "  23"}, {0, 4, "   0"}, {7000, 4, "7000"}, {12345, 4, "12345"}, {18, 0, "18"},
    {1, 73, nullptr}, {-5, 3, " -5"}, {INT32_MIN, 0, "-2147483648"}, {2147483647, 1, "2147483647"},
};

TEST(NumberToText, RightAlignsToTheWidth) {
    for (const FormatCase& c : kFormatCases) {
        const std::string expected = c.text ? c.text : std::string(72, ' ') + "1";
        // Without the cast the 8-bit width would be printed as a character.
        EXPECT_EQ(Str(NumberToText(c.value, c.width)), expected) << c.value << " width " << int(c.width);
    }
}

TEST(NumberToText, RoundTripsThroughTextToNumber) {
    for (int32_t v : {0, 1, -1, 66, 199, 65520, -2147483647, INT32_MIN, 2147483647}) {
        int32_t back = 0;
        // The longest value, -2147483648, has 11 characters, so width 12 puts at least one blank
        // in front of each number.
        ASSERT_TRUE(TextToNumber(NumberToText(v, 12), back)) << v;
        EXPECT_EQ(back, v);
    }
}

}  // namespace
