// The program-wide values: the few flags and settings every subsystem shares,
// kept in one record so that a new run can reset all of them at once.
#pragma once

#include <stdint.h>

#include "common/pstring.h"

constexpr uint8_t kSearchTextSize = 28;  // the find text's greatest length

struct ProgramWide {
    // Keyboard and prompts.
    bool ExtendedKey;         // the last GetKey was a two-byte key
    PString SearchText;       // at most kSearchTextSize characters
    bool InsertMode;
    uint16_t FieldAccepted;   // 1: the last field ended with Enter, 0: with Esc

    // Colours, settled once at start-up.
    uint8_t NormalAttr;
    uint8_t HighlightAttr;
    uint8_t StatusAttr;

    // Display, settled once at start-up.
    uint8_t DisplayClass;     // 1 monochrome, 2 colour, 3 colour with EGA/VGA
    uint8_t NormalCursorStart;
    uint8_t NormalCursorEnd;

    bool ViewerRunning;       // the screen is set up: an exit must restore it
};

// Program-start values are all zero: `Program = ProgramWide{};` resets a run.
extern ProgramWide Program;
