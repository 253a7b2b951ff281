// The display adapter the terminal plays: mode, probes, blink and cursor
// requests answered per adapter kind, the CGA status and mode registers.
#include "platform/term/adapter.h"

namespace term {
namespace {

constexpr uint16_t kStatusPort = 0x3DA;
constexpr uint16_t kModeControlPort = 0x3D8;
constexpr uint8_t kModeControlBlinkBit = 0x20;
constexpr uint8_t kCursorOffBit = 0x20;  // in the start line

// A terminal with fewer colours cannot tell the colour displays' attributes apart.
constexpr int kFewestColours = 8;

}  // namespace

bool ChooseAdapter(const char* display, const char* noColor, int terminalColours, Adapter& adapter,
                   std::string& error) {
    if (display && *display) {
        if (pc::ParseAdapter(display, adapter)) return true;
        error = std::string("DOCREADER_DISPLAY is \"") + display + "\"; use mda, cga, ega or vga";
        return false;
    }
    bool colourless = (noColor && *noColor) || terminalColours < kFewestColours;
    adapter = colourless ? Adapter::Mda : Adapter::Vga;
    return true;
}

VideoState InitialVideoState(Adapter adapter) {
    VideoState video;
    video.adapter = adapter;
    video.mode = pc::StartMode(adapter);
    video.cursorStart = pc::NormalCursorStart(adapter);
    video.cursorEnd = pc::NormalCursorEnd(adapter);
    return video;
}

uint16_t VideoSegment(const VideoState& video) {
    return pc::TextSegment(video.adapter);
}

bool CursorShapeVisible(const VideoState& video) {
    return !(video.cursorStart & kCursorOffBit) && (video.cursorStart & 0x1F) <= (video.cursorEnd & 0x1F);
}

void AnswerVideoBios(VideoState& video, BiosRegisters& regs) {
    switch (HighByte(regs.ax)) {
    case 0x0F:  // current mode, 80 columns, page 0
        regs.ax = static_cast<uint16_t>(80 << 8 | video.mode);
        regs.bx &= 0x00FF;
        return;
    case 0x01:
        video.cursorStart = HighByte(regs.cx);
        video.cursorEnd = LowByte(regs.cx);
        return;
    default: {
        // Unknown requests leave the registers alone, as an old BIOS does.
        const bool blinkSwitch = regs.ax == 0x1003;
        if (pc::AnswerDisplayRequest(video.adapter, regs) == pc::RequestAnswer::Answered && blinkSwitch)
            video.blink = LowByte(regs.bx) != 0;
        return;
    }
    }
}

// Every read moves on, so any loop waiting for a retrace bit to come or go ends
// within two reads.
uint8_t ReadVideoPort(VideoState& video, uint16_t port) {
    if (port != kStatusPort || video.adapter == Adapter::Mda) return 0xFF;
    return (video.statusReads++ & 1) ? 0x09 : 0x00;
}

void WriteVideoPort(VideoState& video, uint16_t port, uint8_t value) {
    if (port == kModeControlPort && video.adapter == Adapter::Cga)
        video.blink = (value & kModeControlBlinkBit) != 0;
}

}  // namespace term
