// Colours: the document's defaults, scheme 0 on monochrome, the colour
// parameter and its refusal.
#include <gtest/gtest.h>

#include "reader_run.h"

using reader::RunReader;

namespace {

// Runs the reader over a one-line document and reads three attribute cells back from the simulated
// screen. ColoursOf picks the cells, ExpectColours compares them, and kSchemes supplies the
// expected values by scheme number. The tests go from the start parameter to the painted colours:
// none given, a valid number, a refused text. The sampled cells depend on kDoc, whose first
// character is normal and whose second visible one is highlighted.
struct Colours {
    uint8_t normal, highlight, status;
};

// Row 2 of "a<3>b" shows normal then highlight; row 25 the status attribute.
Colours ColoursOf(const sim::SimResult& r) { return {r.AttrAt(1, 2), r.AttrAt(2, 2), r.AttrAt(10, 25)}; }

// The index is the scheme number and the order is normal, highlight, status; parameter 5, for
// example, must give 0x0F, 0x0E and 0x4F.
const Colours kSchemes[19] = {
    {0x07, 0x0E, 0x70}, {0x07, 0x0C, 0x80}, {0x07, 0x0C, 0x40}, {0x07, 0x0E, 0x80}, {0x07, 0x0F, 0x1E},
    {0x0F, 0x0E, 0x4F}, {0x02, 0x03, 0x80}, {0x0E, 0x0F, 0x1F}, {0x03, 0x0F, 0x90}, {0x03, 0x0F, 0x30},
    {0x1F, 0x1E, 0x90}, {0x1F, 0x1E, 0x70}, {0x1F, 0x1E, 0x30}, {0x1E, 0x1F, 0x70}, {0x1A, 0x1F, 0x90},
    {0x9F, 0x9E, 0x70}, {0x5E, 0x5F, 0x40}, {0x8F, 0x8E, 0x70}, {0x6E, 0x6F, 0x40},
};

// The literal is split because b is a hex digit: written in one piece, the escape would swallow
// it. Code 3 takes no cell, so b lands in column 2.
const std::string kDoc = "a\x03" "b\r";

void ExpectColours(const sim::SimResult& r, Colours want, const std::string& context) {
    const Colours got = ColoursOf(r);
    EXPECT_EQ(got.normal, want.normal) << context;
    EXPECT_EQ(got.highlight, want.highlight) << context;
    EXPECT_EQ(got.status, want.status) << context;
}

TEST(Colours, DefaultsDependOnTheDisplay) {
    for (sim::Adapter adapter : reader::kAllAdapters) {
        const sim::SimResult r = RunReader(kDoc, "", adapter);
        const bool mono = adapter == sim::Adapter::Mda;
        ExpectColours(r, mono ? kSchemes[0] : Colours{0x1F, 0x1B, 0x90}, reader::AdapterName(adapter));
    }
    // Build takes the status byte first, then normal and highlight, so 0x9F comes back as the
    // third expected value.
    const sim::SimResult other = reader::RunBlock(blockfile::Build(kDoc, 0x9F, 0x1E, 0x1A), "");
    ExpectColours(other, {0x1E, 0x1A, 0x9F}, "the block's own bytes");
}

TEST(Colours, EverySchemeFromTheParameter) {
    for (int scheme = 0; scheme <= 18; ++scheme) {
        const sim::SimResult r = RunReader(kDoc, "", sim::Adapter::Vga, {std::to_string(scheme)});
        ExpectColours(r, kSchemes[scheme], "scheme " + std::to_string(scheme));
    }
}

TEST(Colours, ParameterTextsFollowTheNumberRule) {
    struct ParamCase {
        sim::Adapter adapter;
        std::vector<std::string> params;
        Colours want;
    };
    // Signs, leading zeros, leading blanks and $ for hex are accepted, so $0F selects scheme 15.
    // The messages print params[0], so a case needs at least one parameter.
    const ParamCase cases[] = {
        {sim::Adapter::Vga, {"+5"}, kSchemes[5]},
        {sim::Adapter::Vga, {"05"}, kSchemes[5]},
        {sim::Adapter::Vga, {"$0F"}, kSchemes[15]},
        {sim::Adapter::Vga, {"-0"}, kSchemes[0]},
        {sim::Adapter::Vga, {"  7"}, kSchemes[7]},
        {sim::Adapter::Mda, {"10"}, kSchemes[10]},   // set as they are, no adaptation
        {sim::Adapter::Cga, {"15"}, kSchemes[15]},
        {sim::Adapter::Vga, {"5", "6"}, {0x1F, 0x1B, 0x90}},  // two parameters: ignored
        {sim::Adapter::Vga, {"x", "y", "z"}, {0x1F, 0x1B, 0x90}},
    };
    for (const ParamCase& c : cases) {
        const sim::SimResult r = RunReader(kDoc, "", c.adapter, c.params);
        // Still waiting for a key means the parameter did not end the program.
        EXPECT_TRUE(r.waiting) << c.params[0];
        ExpectColours(r, c.want, std::string(reader::AdapterName(c.adapter)) + " param " + c.params[0]);
    }
}

TEST(Colours, BadParameterEndsWithTheMessage) {
    // 19 and $13 (1 * 16 + 3) are both one above the last scheme; 2147483648 is one more than a
    // signed 32-bit number holds.
    for (const char* param : {"19", "-1", "3x", "x", "1.5", "$13", "", "7 ", "2147483648", "$"}) {
        for (sim::Adapter adapter : reader::kAllAdapters) {
            // Down does not end the viewer, so an end of the run here comes from the refusal.
            const sim::SimResult r = RunReader(kDoc, "Down", adapter, {param});
            const std::string context = std::string("param \"") + param + "\" on " + reader::AdapterName(adapter);
            EXPECT_TRUE(r.ended) << context;
            EXPECT_EQ(r.exitCode, 0) << context;
            EXPECT_EQ(r.RowText(1), std::string(80, ' ')) << context;
            EXPECT_EQ(reader::Trimmed(r, 2), "Valid colours 0..18") << context;
            EXPECT_EQ(reader::Trimmed(r, 3), "") << context << ": the document is never shown";
            EXPECT_EQ(r.cursorRow, 3) << context;
            EXPECT_EQ(r.cursorColumn, 1) << context;
            EXPECT_FALSE(reader::HasEvent(r, "cursor 14 0")) << context << ": the cursor is never hidden";
            // Blinking goes off and on again, by port 3D8 on CGA (29h is 09h plus the blink bit
            // 20h) and by INT 10h on EGA and VGA. The exact comparison below also rules out a bell
            // or delay.
            const std::vector<std::string> blink =
                adapter == sim::Adapter::Mda   ? std::vector<std::string>{}
                : adapter == sim::Adapter::Cga ? std::vector<std::string>{"out 3D8 09", "out 3D8 29"}
                                               : std::vector<std::string>{"int10 1003 bl=00", "int10 1003 bl=01"};
            EXPECT_EQ(r.events, blink) << context;
        }
    }
}

}  // namespace
