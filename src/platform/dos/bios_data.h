// The BIOS data area at segment 40h: the fields the DOS port and its test
// driver read, named by their place in it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/dos/x86.h"

struct __attribute__((packed)) BiosDataArea {
    uint8_t Before[0x49];
    uint8_t VideoMode;        // 40:49 current BIOS video mode
    uint16_t Columns;         // 40:4A text columns
    uint8_t Gap1[0x63 - 0x4C];
    uint16_t CrtcPort;        // 40:63 CRT controller base port: 3B4h mono, 3D4h colour
    uint8_t Gap2[0x6C - 0x65];
    uint32_t TickCount;       // 40:6C timer ticks since midnight, 18.2 a second
    uint8_t MidnightFlag;     // 40:70 set when the tick count passed midnight
    uint8_t BreakFlag;        // 40:71 bit 7: Ctrl-Break was pressed
};

constexpr uint16_t kBiosDataSegment = 0x40;
constexpr uint16_t kMonoCrtcPort = 0x3B4;

inline uint8_t BiosVideoMode() {
    x86::LoadFs(kBiosDataSegment);
    return x86::LoadFromFs<uint8_t>(offsetof(BiosDataArea, VideoMode));
}

inline uint16_t BiosCrtcPort() {
    x86::LoadFs(kBiosDataSegment);
    return x86::LoadFromFs<uint16_t>(offsetof(BiosDataArea, CrtcPort));
}

inline uint32_t BiosTickCount() {
    x86::LoadFs(kBiosDataSegment);
    return x86::LoadFromFs<uint32_t>(offsetof(BiosDataArea, TickCount));
}
