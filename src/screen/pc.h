// Named PC hardware values the screen library uses.
#pragma once

#include <stdint.h>

// CGA mode control register: 80x25 text, video on, with and without blink.
constexpr uint16_t kModeControlPort = 0x3D8;
constexpr uint8_t kModeTextNoBlink = 0x09;
constexpr uint8_t kModeTextBlink = 0x29;

// Video BIOS requests (AX values) and their answers.
constexpr uint16_t kSetCursorShape = 0x0100;        // CH start line, CL end line
constexpr uint16_t kSetBlink = 0x1003;              // BL 0 intense backgrounds, 1 blink
constexpr uint16_t kVideoStateSize = 0x1C00;        // CX state parts
constexpr uint16_t kVideoStateAllParts = 0x0007;
constexpr uint8_t kVideoStateAnswer = 0x1C;
constexpr uint16_t kAlternateSelect = 0x1200;       // AH 12h, sub-function in BL
constexpr uint16_t kVideoAddressingOn = 0x0032;     // BL 32h, AL 0: enable
constexpr uint8_t kAlternateSelectAnswer = 0x12;
constexpr uint16_t kEgaInformation = 0x0010;        // BL 10h; CX changes when answered
constexpr uint16_t kUnanswered = 0xFFFF;

// Cursor shapes: start and end scan lines.
constexpr uint8_t kMonoCursorStart = 12;
constexpr uint8_t kMonoCursorEnd = 13;
constexpr uint8_t kColourCursorStart = 6;
constexpr uint8_t kColourCursorEnd = 7;
constexpr uint8_t kHiddenCursorStart = 14;
constexpr uint8_t kHiddenCursorEnd = 0;
