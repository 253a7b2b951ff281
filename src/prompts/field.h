// The one-line input field used at every prompt on the status row.
#pragma once

#include <stdint.h>

#include "common/pstring.h"

// Edits a field of width cells (1 .. 80, column + width - 1 <= 80) starting
// with initial (at most width characters). accepted becomes 1 for Enter and 0
// for Esc. Returns the edited text, or initial after a plain Esc. CurrentAttr
// is NormalAttr and the cursor hidden afterwards.
PString EditField(uint8_t column, uint8_t row, const PString& initial, uint8_t width, uint16_t& accepted);
