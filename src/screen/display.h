// Display detection (monochrome, colour, EGA/VGA) and the attribute blink switch.
#pragma once

#include <stdint.h>

enum : uint8_t {
    kDisplayMono = 1,
    kDisplayColour = 2,  // colour adapter without EGA/VGA
    kDisplayEgaVga = 3,
};

// Settles the run time's snow check once at program start.
void InitVideo();
// The one monochrome/colour test: the text page lies at the colour segment.
bool IsColourDisplay();
// Up to three BIOS probes; true at the first one answered.
bool IsEgaVga();
// Bit 7 of attributes becomes intense background / blink again.
void BlinkOff(uint8_t displayClass);
void BlinkOn(uint8_t displayClass);
