// The one record of the running viewer, passed by reference to every
// operation started from the key loop.
#pragma once

#include <stdint.h>

#include "common/program.h"
#include "document/block.h"
#include "common/pstring.h"

constexpr uint16_t kLineTableSize = kMaxLineEnds + 2;  // LastLine + 2 entries are used

struct ViewerState {
    // The document index (CheckAndIndexBlock). Text[p] is text position p,
    // 1 .. EndPos; read it through TextAt, which never leaves the block.
    const uint8_t* Text;
    uint16_t BodyStart;
    uint16_t EndPos;
    uint16_t LastLine;
    // Entries 1 .. LastLine: line starts; LastLine + 1: where a further line
    // would start (EndPos + 1, or EndPos + 2 when the text ends without a CR
    // and the reader acts as if one followed); LastLine + 2: kPastEndMark.
    uint16_t LineTable[kLineTableSize + 1];
    uint16_t MenuPickTable[kMenuPickSize + 1];  // 1-based, Program.MenuPickCount used

    // Drawing and keys.
    uint16_t DrawPos;     // start of the next row to draw
    uint16_t BottomLine;  // line on row 24, blank rows past the end counted
    uint16_t DrawColumn;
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
