// Display detection through the video BIOS and the attribute blink switch.
#include "screen/display.h"

#include "platform/platform.h"
#include "runtime/runtime.h"
#include "screen/pc.h"

// The run time has found the text page from the BIOS video mode; only a
// colour adapter without an EGA/VGA BIOS needs the retrace wait.
void InitVideo() {
    if (IsColourDisplay()) SetSnowCheck(!IsEgaVga());
}

bool IsColourDisplay() { return TextPageSegment() == kColourSegment; }

// A BIOS that does not know a request leaves the registers as they were.
bool IsEgaVga() {
    BiosRegisters state{kVideoStateSize, 0, kVideoStateAllParts, 0};
    CallVideoBios(state);
    if (LowByte(state.ax) == kVideoStateAnswer) return true;

    BiosRegisters addressing{kAlternateSelect, kVideoAddressingOn, 0, 0};
    CallVideoBios(addressing);
    if (LowByte(addressing.ax) == kAlternateSelectAnswer) return true;

    BiosRegisters information{kAlternateSelect, kEgaInformation, kUnanswered, 0};
    CallVideoBios(information);
    return information.cx != kUnanswered;
}

namespace {

void SetBlink(uint8_t displayClass, bool blink) {
    if (displayClass == kDisplayColour) {
        WritePort(kModeControlPort, blink ? kModeTextBlink : kModeTextNoBlink);
    } else if (displayClass == kDisplayEgaVga) {
        BiosRegisters regs{kSetBlink, static_cast<uint16_t>(blink ? 1 : 0), 0, 0};
        CallVideoBios(regs);
    }
}

}  // namespace

void BlinkOff(uint8_t displayClass) { SetBlink(displayClass, false); }

void BlinkOn(uint8_t displayClass) { SetBlink(displayClass, true); }
