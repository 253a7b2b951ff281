// The emulated display answers the display probes, the blink switch, the
// cursor shape and the status port as each kind of PC display does, refuses
// what a PC would not take without changing anything, and keeps the scrolls
// a presenter replays.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/hosted/display.h"

namespace {

using hosted::Adapter;
using hosted::Refusal;

// Builds a display and resets it to one adapter, so a test starts from that adapter's power-up
// state and shares nothing with the others. The tests then drive it through BIOS calls, ports or
// direct cell and scroll requests, and read the result back from the registers, the screen or the
// kept changes.
hosted::TextDisplay Fresh(Adapter adapter) {
    hosted::TextDisplay display;
    display.Reset(adapter);
    return display;
}

// Returns the registers as the BIOS call left them, with DX passed in as 0. The BiosAnswer is
// dropped, so a test that needs it calls CallVideoBios itself.
BiosRegisters Call(hosted::TextDisplay& video, uint16_t ax, uint16_t bx, uint16_t cx) {
    BiosRegisters regs{ax, bx, cx, 0};
    video.CallVideoBios(regs);
    return regs;
}

// What one adapter must answer: the mode number in AL, and for each of three probes whether it
// responds at all.
struct AdapterCase {
    Adapter adapter;
    uint8_t mode;
    bool vgaState, vgaAddressing, egaInformation;
};

// Programs tell PC displays apart by which probes come back answered, so a missing answer is
// checked as strictly as a given one. The EGA, for example, must answer only the last of the three
// probes.
TEST(VideoBios, EachAdapterAnswersItsOwnProbes) {
    const AdapterCase cases[] = {
        {Adapter::Mda, 7, false, false, false},
        {Adapter::Cga, 3, false, false, false},
        {Adapter::Ega, 3, false, false, true},
        {Adapter::Vga, 3, true, true, true},
    };
    for (const AdapterCase& c : cases) {
        hosted::TextDisplay video = Fresh(c.adapter);
        int kind = static_cast<int>(c.adapter);
        EXPECT_EQ(LowByte(Call(video, 0x0F00, 0, 0).ax), c.mode) << kind;
        // A BIOS that supports the call puts 1Ch in AL. AL goes in as 0, so an ignored call cannot
        // look like a supported one.
        EXPECT_EQ(LowByte(Call(video, 0x1C00, 0, 0x0007).ax) == 0x1C, c.vgaState) << kind;
        EXPECT_EQ(LowByte(Call(video, 0x1200, 0x0032, 0).ax) == 0x12, c.vgaAddressing) << kind;
        // The answer comes back in CX, which is preloaded with FFFFh so that any other value shows
        // the adapter replied.
        EXPECT_EQ(Call(video, 0x1200, 0x0010, 0xFFFF).cx != 0xFFFF, c.egaInformation) << kind;
        EXPECT_EQ(hosted::TextSegment(video.Kind()), c.adapter == Adapter::Mda ? 0xB000 : 0xB800) << kind;
    }
}

TEST(VideoBios, RequestsNoAdapterKnowsLeaveTheRegisters) {
    // 1001h and 1C01h differ only in AL from requests the VGA does answer, so the subfunction must
    // be matched too. BX and CX hold values that suit the answered probes, and DX is nonzero so
    // that a cleared register would show.
    for (uint16_t ax : {0x0500, 0x1001, 0x1C01, 0x1300}) {
        hosted::TextDisplay video = Fresh(Adapter::Vga);
        BiosRegisters regs{ax, 0x0010, 0x0007, 0x1111};
        EXPECT_EQ(video.CallVideoBios(regs), hosted::BiosAnswer::Unknown) << std::hex << ax;
        EXPECT_TRUE(regs.ax == ax && regs.bx == 0x0010 && regs.cx == 0x0007 && regs.dx == 0x1111) << std::hex << ax;
    }
    hosted::TextDisplay cga = Fresh(Adapter::Cga);
    // 1003h is known to the display but belongs to other adapters, so the CGA gives Unanswered
    // here, not Unknown.
    BiosRegisters blink{0x1003, 0, 0, 0};
    EXPECT_EQ(cga.CallVideoBios(blink), hosted::BiosAnswer::Unanswered) << "another adapter's request";
}

TEST(VideoBios, BlinkSwitchesThroughTheBiosOnEgaVgaAndPort3D8OnCga) {
    hosted::TextDisplay vga = Fresh(Adapter::Vga);
    Call(vga, 0x1003, 0x0000, 0);
    EXPECT_FALSE(vga.screen.blink);
    Call(vga, 0x1003, 0x0001, 0);
    EXPECT_TRUE(vga.screen.blink);

    hosted::TextDisplay cga = Fresh(Adapter::Cga);
    Call(cga, 0x1003, 0x0000, 0);
    EXPECT_TRUE(cga.screen.blink) << "a CGA BIOS does not know 1003h";
    // 09h and 29h differ only in bit 5 (20h), the blink bit of the CGA mode register; the
    // 80-column and video-enable bits stay set in both.
    cga.WritePort(0x3D8, 0x09);
    EXPECT_FALSE(cga.screen.blink);
    cga.WritePort(0x3D8, 0x29);
    EXPECT_TRUE(cga.screen.blink);
}

TEST(VideoBios, HiddenAndNormalCursorShapes) {
    hosted::TextDisplay video = Fresh(Adapter::Vga);
    EXPECT_TRUE(video.CursorVisible());
    Call(video, 0x0100, 0, 0x0E00);
    EXPECT_FALSE(video.CursorVisible());
    Call(video, 0x0100, 0, 0x0607);
    EXPECT_TRUE(video.CursorVisible());
    Call(video, 0x0100, 0, 0x2607);
    EXPECT_FALSE(video.CursorVisible()) << "the cursor-off bit";
    hosted::TextDisplay mda = Fresh(Adapter::Mda);
    EXPECT_EQ(mda.screen.cursorStart, 12);
    EXPECT_EQ(mda.screen.cursorEnd, 13);
}

TEST(StatusPort, RetraceLoopsEnd) {
    hosted::TextDisplay video = Fresh(Adapter::Cga);
    bool sawSet = false, sawClear = false;
    // Programs wait for bit 0 to set and then to clear. Two reads in a row must give both values,
    // or such a loop could spin forever.
    for (int i = 0; i < 2; ++i) {
        uint8_t status = 0;
        EXPECT_EQ(video.ReadPort(0x3DA, status), Refusal::None);
        (status & 1 ? sawSet : sawClear) = true;
    }
    EXPECT_TRUE(sawSet && sawClear);
    bool vertical = false;
    for (int i = 0; i < 32; ++i) {
        uint8_t status = 0;
        video.ReadPort(0x3DA, status);
        // Bit 3 marks the vertical retrace, and it must be seen together with bit 0 in a single
        // read.
        vertical = vertical || (status & 9) == 9;
    }
    EXPECT_TRUE(vertical) << "a vertical retrace within a frame's 32 reads";
}

// Each refused request leaves the page, the cursor and the changes as they were.
TEST(Refusals, WhatAPcWouldNotTakeChangesNothing) {
    // The page is 80 * 25 * 2 = 4000 bytes, so 4000 is the first offset past it. Offset 3999 is
    // also odd, yet must give OutsidePage: the page limit takes precedence over BetweenCells. The
    // lambdas capture nothing, which lets them convert to the plain function pointer.
    const struct {
        const char* name;
        Adapter adapter;
        Refusal (*request)(hosted::TextDisplay&);
        Refusal refusal;
    } cases[] = {
        {"store on the MDA at B800h", Adapter::Mda,
         [](hosted::TextDisplay& d) { return d.StoreCell(0xB800, 0, 0x0741); }, Refusal::NoMemory},
        {"store on the VGA at B000h", Adapter::Vga,
         [](hosted::TextDisplay& d) { return d.StoreCell(0xB000, 0, 0x0741); }, Refusal::NoMemory},
        {"store at 4000", Adapter::Vga, [](hosted::TextDisplay& d) { return d.StoreCell(0xB800, 4000, 0x0741); },
         Refusal::OutsidePage},
        {"store at 3999", Adapter::Vga, [](hosted::TextDisplay& d) { return d.StoreCell(0xB800, 3999, 0x0741); },
         Refusal::OutsidePage},
        {"store at 3", Adapter::Vga, [](hosted::TextDisplay& d) { return d.StoreCell(0xB800, 3, 0x0741); },
         Refusal::BetweenCells},
        {"run past the page", Adapter::Vga,
         [](hosted::TextDisplay& d) { return d.StoreCells(0xB800, 4000, 0x07, reinterpret_cast<const uint8_t*>("ab"), 2); },
         Refusal::OutsidePage},
        {"scroll to column 81", Adapter::Vga, [](hosted::TextDisplay& d) { return d.ScrollRect(1, 1, 81, 25, 1, 0x70); },
         Refusal::OffScreen},
        {"scroll of row 0", Adapter::Vga, [](hosted::TextDisplay& d) { return d.ScrollRect(1, 0, 80, 25, 0, 0x70); },
         Refusal::OffScreen},
        {"scroll upside down", Adapter::Vga, [](hosted::TextDisplay& d) { return d.ScrollRect(1, 5, 80, 4, 1, 0x70); },
         Refusal::OffScreen},
        {"scroll of two rows", Adapter::Vga, [](hosted::TextDisplay& d) { return d.ScrollRect(1, 1, 80, 25, 2, 0x70); },
         Refusal::OffScreen},
        {"cursor at row 26", Adapter::Vga, [](hosted::TextDisplay& d) { return d.SetCursorPosition(1, 26); },
         Refusal::OffScreen},
        {"cursor at column 0", Adapter::Vga, [](hosted::TextDisplay& d) { return d.SetCursorPosition(0, 1); },
         Refusal::OffScreen},
        {"port 3DA on the MDA", Adapter::Mda, [](hosted::TextDisplay& d) { uint8_t v = 0; return d.ReadPort(0x3DA, v); },
         Refusal::NoSuchPort},
        {"port 3BA", Adapter::Vga, [](hosted::TextDisplay& d) { uint8_t v = 0; return d.ReadPort(0x3BA, v); },
         Refusal::NoSuchPort},
    };
    for (const auto& c : cases) {
        hosted::TextDisplay display = Fresh(c.adapter);
        // Clears pending changes first, so that Changed() below reports on the refused request
        // alone.
        display.TakeChanges();
        const hosted::Screen before = display.screen;
        EXPECT_EQ(c.request(display), c.refusal) << c.name;
        EXPECT_EQ(std::memcmp(&before, &display.screen, sizeof before), 0) << c.name;
        EXPECT_FALSE(display.Changed()) << c.name;
    }
    uint8_t value = 0;
    // value starts at 0, so FFh proves that the refused read still wrote its result.
    Fresh(Adapter::Mda).ReadPort(0x3DA, value);
    EXPECT_EQ(value, 0xFF) << "a port that is not there reads FFh";
}

// Gives one character per row, row 1 first, with the attribute byte masked off; a whole page then
// compares as a 25-character string.
std::string FirstColumn(const hosted::TextDisplay& display) {
    std::string column;
    for (int row = 1; row <= kPageRows; ++row) column += static_cast<char>(display.Cell(1, row) & 0xFF);
    return column;
}

// Fills row 1 with A through row 25 with Y in attribute 07h, so a row's letter tells where it came
// from after scrolling. The changes made by the filling are taken before the display is handed
// over.
hosted::TextDisplay Lettered() {
    hosted::TextDisplay display = Fresh(Adapter::Vga);
    for (int row = 1; row <= kPageRows; ++row)
        for (int column = 1; column <= kPageColumns; ++column)
            display.StoreCell(0xB800, static_cast<uint16_t>((row - 1) * kRowBytes + (column - 1) * kCellBytes),
                              static_cast<uint16_t>(0x0700 | ('A' + row - 1)));
    display.TakeChanges();
    return display;
}

// Full-width scrolls are kept for the presenter; a narrower one, a blanked
// page or one scroll too many leaves the presenter to compare the rows.
TEST(Scrolls, FullWidthOnesAreKeptInOrder) {
    // The first scroll drops B, moves C to X up and blanks row 24. The second moves D and E down
    // within rows 3 to 5, losing F and blanking row 3. The third starts at column 2, so column 1
    // keeps its letters while C reaches row 1 beside the A.
    hosted::TextDisplay display = Lettered();
    EXPECT_EQ(display.ScrollRect(1, 2, 80, 24, 1, 0x1E), Refusal::None);
    EXPECT_EQ(display.ScrollRect(1, 3, 80, 5, -1, 0x1E), Refusal::None);
    EXPECT_EQ(display.ScrollRect(2, 1, 80, 25, 1, 0x1E), Refusal::None) << "not full width: moved, not kept";
    EXPECT_EQ(FirstColumn(display), "AC DEGHIJKLMNOPQRSTUVWX Y");
    EXPECT_EQ(display.Cell(2, 1) & 0xFF, 'C');
    EXPECT_EQ(display.Cell(1, 24) >> 8, 0x1E) << "the vacated row in the attribute given";
    EXPECT_EQ(display.Cell(80, 25), 0x1E20) << "the narrower rectangle's vacated row";
    ASSERT_EQ(display.ScrollCount(), 2);
    EXPECT_TRUE(display.ScrollAt(0).top == 2 && display.ScrollAt(0).bottom == 24 && display.ScrollAt(0).up);
    EXPECT_TRUE(display.ScrollAt(1).top == 3 && display.ScrollAt(1).bottom == 5 && !display.ScrollAt(1).up);
    EXPECT_FALSE(display.ScrollsLost());
    EXPECT_EQ(display.ScrollRect(1, 7, 80, 7, 1, 0x1E), Refusal::None);
    EXPECT_EQ(display.ScrollCount(), 2) << "a one-row rectangle only blanks";

    display.TakeChanges();
    // Runs kMaxScrolls + 1 times, so the last scroll overflows the list even when it starts empty.
    for (int i = 0; i <= hosted::TextDisplay::kMaxScrolls; ++i) display.ScrollRect(1, 1, 80, 25, 1, 0x07);
    EXPECT_TRUE(display.ScrollsLost());
    display.TakeChanges();
    display.ScrollRect(1, 1, 80, 25, 1, 0x07);
    // An amount of 0 blanks the rectangle instead of moving it. Replaying the scroll before it
    // would not reproduce that, so the scrolls must count as lost.
    display.ScrollRect(1, 1, 80, 25, 0, 0x07);
    EXPECT_TRUE(display.ScrollsLost()) << "a blanked page";
}

}  // namespace
