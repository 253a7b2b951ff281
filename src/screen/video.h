// The direct video writer: cells stored straight into the text page, plus the
// two helpers every caller builds its output with.
#pragma once

#include <stdint.h>

#include "common/pstring.h"

constexpr uint8_t kScreenColumns = 80;
constexpr uint8_t kScreenRows = 25;

// Stores each character of text with the one attribute into consecutive cells
// from (column, row), both 1-based. No clipping: a text running past column 80
// continues on the next row; keeping inside the page is the caller's duty.
void WriteAt(uint8_t column, uint8_t row, uint8_t attribute, const PString& text);

// foreground | background << 4, kept to 8 bits.
uint8_t MakeAttr(uint8_t foreground, uint8_t background);

// count copies of c; count 0 gives the empty string.
PString RepeatChar(uint8_t c, uint8_t count);
