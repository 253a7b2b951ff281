// The 19 colour schemes, the document's default colours and the colour parameter.
#include "viewer/colours.h"

#include "common/console_text.h"
#include "common/number.h"
#include "document/block.h"
#include "platform/platform.h"
#include "screen/display.h"
#include "text/memory.h"

namespace {

// Text-mode attribute bytes: the low four bits are the text colour, the next three the background.
// Bit 7 brightens the background only while blinking is off; with it on, a status of 0x90 would
// blink.
struct ColourScheme {
    uint8_t normal;
    uint8_t highlight;
    uint8_t status;
};

// A scheme's number is its row. With fewer rows than kSchemeCount this would still compile, the
// rest being zero: black on black.
const ColourScheme kSchemes[kSchemeCount] = {
    {0x07, 0x0E, 0x70},  // 0
    {0x07, 0x0C, 0x80},  // 1
    {0x07, 0x0C, 0x40},  // 2
    {0x07, 0x0E, 0x80},  // 3
    {0x07, 0x0F, 0x1E},  // 4
    {0x0F, 0x0E, 0x4F},  // 5
    {0x02, 0x03, 0x80},  // 6
    {0x0E, 0x0F, 0x1F},  // 7
    {0x03, 0x0F, 0x90},  // 8
    {0x03, 0x0F, 0x30},  // 9
    {0x1F, 0x1E, 0x90},  // 10
    {0x1F, 0x1E, 0x70},  // 11
    {0x1F, 0x1E, 0x30},  // 12
    {0x1E, 0x1F, 0x70},  // 13
    {0x1A, 0x1F, 0x90},  // 14
    {0x9F, 0x9E, 0x70},  // 15
    {0x5E, 0x5F, 0x40},  // 16
    {0x8F, 0x8E, 0x70},  // 17
    {0x6E, 0x6F, 0x40},  // 18
};

constexpr int32_t kLastScheme = kSchemeCount - 1;

// The message stands on its own line below wherever the cursor was.
[[noreturn]] void RefuseColourParameter() {
    WriteConsoleLineEnd();
    WriteConsoleText("Valid colours 0..");
    WriteConsoleNumber(kLastScheme, 0);
    WriteConsoleLineEnd();
    // SetUpColours runs after BlinkOff, so blinking is restored here before the program ends.
    BlinkOn(Program.DisplayClass);
    EndProgram(0);
}

}  // namespace

void ApplyColourScheme(uint8_t scheme) {
    // A number past the table leaves the three attributes as they were.
    if (scheme >= kSchemeCount) return;
    Program.NormalAttr = kSchemes[scheme].normal;
    Program.HighlightAttr = kSchemes[scheme].highlight;
    Program.StatusAttr = kSchemes[scheme].status;
}

void SetUpColours(ViewerState& state) {
    if (IsColourDisplay()) {
        const BlockBytes block = DocumentBlock();
        const uint16_t colours = LayoutOfBlock(block).colourOffset;
        // The block stores status, normal, highlight, which is not the order of ColourScheme.
        Program.StatusAttr = block[colours];
        Program.NormalAttr = block[colours + 1u];
        Program.HighlightAttr = block[colours + 2u];
    } else {
        ApplyColourScheme(0);
    }
    // Two or more parameters are passed over just like none.
    if (ParamCount() != 1) return;

    state.ColourParam.Length = ParamText(1, state.ColourParam.Chars);
    int32_t scheme = 0;
    // The range is tested before the narrowing below, where 256 would turn into scheme 0. The
    // refusal does not return.
    if (!TextToNumber(state.ColourParam, scheme) || scheme < 0 || scheme > kLastScheme) RefuseColourParameter();
    ApplyColourScheme(static_cast<uint8_t>(scheme));
}
