// The colour schemes and the colour parameter of the command line.
#pragma once

#include <stdint.h>

#include "common/viewer_state.h"

constexpr uint8_t kSchemeCount = 19;  // schemes 0 .. 18

// Sets NormalAttr, HighlightAttr and StatusAttr from the scheme table.
void ApplyColourScheme(uint8_t scheme);

// The document's colours on a colour display, scheme 0 otherwise, then the one
// colour parameter when there is exactly one. A bad parameter ends the program
// with its message. Runs after the mode set and BlinkOff.
void SetUpColours(ViewerState& state);
