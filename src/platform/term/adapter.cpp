// The display adapter the terminal plays: mode, probes, blink and cursor
// requests answered per adapter kind, the CGA status and mode registers.
#include "platform/term/adapter.h"

#include <strings.h>

namespace term {
namespace {

constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kStatusPort = 0x3DA;
constexpr uint16_t kModeControlPort = 0x3D8;
constexpr uint8_t kModeControlBlinkBit = 0x20;
constexpr uint8_t kCursorOffBit = 0x20;  // in the start line

bool IsEgaOrVga(const VideoState& video) {
    return video.adapter == Adapter::Ega || video.adapter == Adapter::Vga;
}

void SetAl(BiosRegisters& regs, uint8_t al) { regs.ax = static_cast<uint16_t>((regs.ax & 0xFF00) | al); }

void AnswerAlternateSelect(VideoState& video, BiosRegisters& regs) {
    uint8_t bl = LowByte(regs.bx);
    if (bl == 0x10 && IsEgaOrVga(video)) {  // configuration: colour, 256 KB, switches 9
        regs.bx = 0x0003;
        regs.cx = 0x0009;
    } else if (bl == 0x32 && video.adapter == Adapter::Vga) {  // video addressing
        SetAl(regs, 0x12);
    }
}

}  // namespace

bool ChooseAdapter(const char* display, const char* noColor, Adapter& adapter, std::string& error) {
    if (display && *display) {
        static const struct { const char* name; Adapter adapter; } kNames[] = {
            {"mda", Adapter::Mda}, {"cga", Adapter::Cga}, {"ega", Adapter::Ega}, {"vga", Adapter::Vga}};
        for (const auto& entry : kNames) {
            if (strcasecmp(display, entry.name) == 0) {
                adapter = entry.adapter;
                return true;
            }
        }
        error = std::string("DOCREADER_DISPLAY is \"") + display + "\"; use mda, cga, ega or vga";
        return false;
    }
    adapter = (noColor && *noColor) ? Adapter::Mda : Adapter::Vga;
    return true;
}

VideoState InitialVideoState(Adapter adapter) {
    VideoState video;
    video.adapter = adapter;
    video.mode = adapter == Adapter::Mda ? 7 : 3;
    video.cursorStart = adapter == Adapter::Mda ? 12 : 6;
    video.cursorEnd = adapter == Adapter::Mda ? 13 : 7;
    return video;
}

uint16_t VideoSegment(const VideoState& video) {
    return video.adapter == Adapter::Mda ? kMonoSegment : kColourSegment;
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
    case 0x10:
        if (LowByte(regs.ax) == 0x03 && IsEgaOrVga(video)) video.blink = LowByte(regs.bx) != 0;
        return;
    case 0x12: AnswerAlternateSelect(video, regs); return;
    case 0x1C:  // state buffer size, in 64-byte blocks
        if (video.adapter == Adapter::Vga && LowByte(regs.ax) == 0x00) {
            SetAl(regs, 0x1C);
            regs.bx = 0x0020;
        }
        return;
    default: return;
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
