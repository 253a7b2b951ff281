// The one-line input field used at every prompt on the status row.
#pragma once

#include <stdint.h>

#include "common/pstring.h"

// Edits text in place in a field of width cells (1 .. 80, column + width - 1
// <= 80); text starts as the initial value (at most width characters).
// accepted becomes 1 for Enter and 0 for Esc. Afterwards text is the edited
// text, or the initial one again after a plain Esc; CurrentAttr is NormalAttr
// and the cursor hidden.
void EditField(uint8_t column, uint8_t row, PString& text, uint8_t width, uint16_t& accepted);
