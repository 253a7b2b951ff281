// The one record of the running viewer, passed by reference to every
// operation started from the key loop.
#pragma once

#include <stdint.h>

#include "common/program.h"
#include "common/pstring.h"

struct ViewerState {
    // Drawing and keys.
    uint16_t DrawPos;     // start of the next row to draw
    uint16_t BottomLine;  // line on row 24, blank rows past the end counted
    uint8_t CurrentKey;   // upper-cased code of the key being handled
    uint8_t SavedAttr;    // console attribute when the viewer started

    // Find and repeat.
    uint16_t ScanPos;       // after a match: the match's last character
    uint16_t LastMatchPos;  // Repeat continues after it
    PString SearchPattern;
    uint8_t PatternLength;
    uint8_t MatchIndex;
    bool NotFound;
    uint16_t MatchPositions[kSearchTextSize];  // where each pattern character matched

    // Printing.
    uint8_t PageLength;  // printer lines per page, 13 .. 199

    // Start-up only.
    PString ColourParam;
};
