// The display adapter the terminal plays: its BIOS video answers, its ports,
// its blink switch and cursor shape, chosen once from the environment.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/adapter.h"
#include "platform/platform.h"

namespace term {

using Adapter = pc::Adapter;

// DOCREADER_DISPLAY (mda, cga, ega, vga) wins; else NO_COLOR, when set and
// not empty, or a terminal with fewer than 8 colours (terminalColours as the
// terminal database gives it, negative for none) gives the monochrome
// adapter; else the VGA. False with a one-line reason when DOCREADER_DISPLAY
// names no adapter.
bool ChooseAdapter(const char* display, const char* noColor, int terminalColours, Adapter& adapter,
                   std::string& error);

// What the adapter's registers hold; changed only through the requests below.
struct VideoState {
    Adapter adapter = Adapter::Vga;
    uint8_t mode = 3;                 // 7 on the monochrome adapter
    bool blink = true;                // attribute bit 7 blinks (else bright background)
    uint8_t cursorStart = 6, cursorEnd = 7;
    uint8_t statusReads = 0;          // walks port 3DAh through its retrace bits
};

VideoState InitialVideoState(Adapter adapter);
uint16_t VideoSegment(const VideoState& video);
bool CursorShapeVisible(const VideoState& video);

// INT 10h as the chosen adapter answers it; unknown requests leave the registers alone.
void AnswerVideoBios(VideoState& video, BiosRegisters& regs);
uint8_t ReadVideoPort(VideoState& video, uint16_t port);
void WriteVideoPort(VideoState& video, uint16_t port, uint8_t value);

}  // namespace term
