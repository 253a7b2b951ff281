// The adapter the terminal plays answers the display probes, the blink switch
// and the cursor shape as that kind of PC display does.
#include <gtest/gtest.h>

#include "platform/term/adapter.h"

namespace {

using term::Adapter;

// The registers are made anew for each call and returned with the answer, while changes to the
// display stay in the caller's video, so a later call sees what an earlier one set.
BiosRegisters Call(term::VideoState& video, uint16_t ax, uint16_t bx, uint16_t cx) {
    BiosRegisters regs{ax, bx, cx, 0};
    term::AnswerVideoBios(video, regs);
    return regs;
}

// The three flags say whether the adapter answers the probe at all. An adapter that doesn't must
// leave the registers as they were, since that is how a program tells the kinds apart.
struct AdapterCase {
    Adapter adapter;
    uint8_t mode;
    bool vgaState, vgaAddressing, egaInformation;
};

TEST(VideoBios, EachAdapterAnswersItsOwnProbes) {
    const AdapterCase cases[] = {
        {Adapter::Mda, 7, false, false, false},
        {Adapter::Cga, 3, false, false, false},
        {Adapter::Ega, 3, false, false, true},
        {Adapter::Vga, 3, true, true, true},
    };
    for (const AdapterCase& c : cases) {
        term::VideoState video = term::InitialVideoState(c.adapter);
        int kind = static_cast<int>(c.adapter);
        EXPECT_EQ(LowByte(Call(video, 0x0F00, 0, 0).ax), c.mode) << kind;
        EXPECT_EQ(LowByte(Call(video, 0x1C00, 0, 0x0007).ax) == 0x1C, c.vgaState) << kind;
        EXPECT_EQ(LowByte(Call(video, 0x1200, 0x0032, 0).ax) == 0x12, c.vgaAddressing) << kind;
        // The cx passed in is FFFFh, so any other value coming back counts as an answer.
        EXPECT_EQ(Call(video, 0x1200, 0x0010, 0xFFFF).cx != 0xFFFF, c.egaInformation) << kind;
        EXPECT_EQ(term::VideoSegment(video), c.adapter == Adapter::Mda ? 0xB000 : 0xB800) << kind;
    }
}

// The two port values differ only in bit 5, which turns blinking on in the CGA's mode register:
// 29h has it and 09h doesn't. The CGA starts with blinking on, so a BIOS request that is ignored
// leaves it true.
TEST(VideoBios, BlinkSwitchesThroughTheBiosOnEgaVgaAndPort3D8OnCga) {
    term::VideoState vga = term::InitialVideoState(Adapter::Vga);
    Call(vga, 0x1003, 0x0000, 0);
    EXPECT_FALSE(vga.blink);
    Call(vga, 0x1003, 0x0001, 0);
    EXPECT_TRUE(vga.blink);

    term::VideoState cga = term::InitialVideoState(Adapter::Cga);
    Call(cga, 0x1003, 0x0000, 0);
    EXPECT_TRUE(cga.blink) << "a CGA BIOS does not know 1003h";
    term::WriteVideoPort(cga, 0x3D8, 0x09);
    EXPECT_FALSE(cga.blink);
    term::WriteVideoPort(cga, 0x3D8, 0x29);
    EXPECT_TRUE(cga.blink);
}

TEST(VideoBios, HiddenAndNormalCursorShapes) {
    term::VideoState video = term::InitialVideoState(Adapter::Vga);
    EXPECT_TRUE(term::CursorShapeVisible(video));
    Call(video, 0x0100, 0, 0x0E00);
    EXPECT_FALSE(term::CursorShapeVisible(video));
    Call(video, 0x0100, 0, 0x0607);
    EXPECT_TRUE(term::CursorShapeVisible(video));
    Call(video, 0x0100, 0, 0x2607);
    EXPECT_FALSE(term::CursorShapeVisible(video)) << "the cursor-off bit";
}

// Two reads in a row must show bit 0 both set and clear, so a loop that waits for either value
// ends after a read or two.
TEST(StatusPort, RetraceLoopsEnd) {
    term::VideoState video = term::InitialVideoState(Adapter::Cga);
    bool sawSet = false, sawClear = false;
    for (int i = 0; i < 2; ++i) {
        // The conditional yields the variable itself, so the assignment sets whichever flag fits
        // this status.
        uint8_t status = term::ReadVideoPort(video, 0x3DA);
        (status & 1 ? sawSet : sawClear) = true;
    }
    EXPECT_TRUE(sawSet && sawClear);
}

// A display name wins over everything, in upper or lower case. Next comes noColor, where an empty
// string counts as not set, and only then the number of colours: 8 still gives a VGA, while 2 or
// -1 gives an MDA.
TEST(ChooseAdapter, SettingsAndTheirPrecedence) {
    const struct {
        const char* display;
        const char* noColor;
        int colours;  // as the terminal database gives them
        bool ok;
        Adapter adapter;
    } cases[] = {
        {nullptr, nullptr, 256, true, Adapter::Vga}, {nullptr, "1", 256, true, Adapter::Mda},
        {nullptr, "", 256, true, Adapter::Vga},      {"cga", nullptr, 256, true, Adapter::Cga},
        {"EGA", "1", 256, true, Adapter::Ega},       {"mda", nullptr, 256, true, Adapter::Mda},
        {"hercules", nullptr, 256, false, Adapter::Vga},
        // A terminal without colours is a monochrome display unless the user says otherwise.
        {nullptr, nullptr, 8, true, Adapter::Vga},   {nullptr, nullptr, 2, true, Adapter::Mda},
        {nullptr, nullptr, -1, true, Adapter::Mda},  {"vga", nullptr, -1, true, Adapter::Vga},
        {"cga", "1", 2, true, Adapter::Cga},
    };
    for (const auto& c : cases) {
        Adapter adapter = Adapter::Vga;
        std::string error;
        // A null setting becomes "-" in the label, because a std::string can't be built from a
        // null pointer.
        std::string name = std::string(c.display ? c.display : "-") + " " + (c.noColor ? c.noColor : "-") + " " +
                           std::to_string(c.colours);
        EXPECT_EQ(term::ChooseAdapter(c.display, c.noColor, c.colours, adapter, error), c.ok) << name;
        // For a refused name only the message is checked, which must list the names that are
        // accepted; the adapter is not looked at.
        if (c.ok) {
            EXPECT_EQ(adapter, c.adapter) << name;
        } else {
            EXPECT_NE(error.find("mda, cga, ega or vga"), std::string::npos);
        }
    }
}

}  // namespace
