// The direct video writer: cells stored straight into the text page, plus the
// attribute helper every caller builds its output with.
#pragma once

#include <stdint.h>

#include "common/pstring.h"

constexpr uint8_t kScreenColumns = 80;
constexpr uint8_t kScreenRows = 25;

// Stores each of length characters with the one attribute into consecutive
// cells from (column, row), both 1-based. No clipping: a text running past
// column 80 continues on the next row; keeping inside the page is the caller's
// duty. Texts are passed by pointer and length: the 16-bit stack holds no copy.
void WriteAt(uint8_t column, uint8_t row, uint8_t attribute, const uint8_t* chars, uint8_t length);
inline void WriteAt(uint8_t column, uint8_t row, uint8_t attribute, const PString& text) {
    WriteAt(column, row, attribute, text.Chars, text.Length);
}
void WriteAt(uint8_t column, uint8_t row, uint8_t attribute, const char* literal);
// count cells of c from (column, row), as WriteAt stores them.
void FillAt(uint8_t column, uint8_t row, uint8_t attribute, uint8_t c, uint8_t count);

// foreground | background << 4, kept to 8 bits.
uint8_t MakeAttr(uint8_t foreground, uint8_t background);
