// The direct video writer: cells stored straight into the text page, plus the
// attribute helper every caller builds its output with.
#pragma once

#include <stdint.h>

#include "common/pstring.h"

constexpr uint8_t kScreenColumns = 80;
constexpr uint8_t kScreenRows = 25;

// The cell at (column, row), both 1-based, packed into one argument: a fixed
// place then costs its callers one constant, and a 16-bit call one register.
constexpr uint16_t CellAt(uint8_t column, uint8_t row) {
    return static_cast<uint16_t>(column | row << 8);
}

// Stores each of length characters with the one attribute into consecutive
// cells from cell (a CellAt). No clipping: a text running past column
// 80 continues on the next row; keeping inside the page is the caller's duty.
// Texts are passed by pointer and length: the 16-bit stack holds no copy.
void WriteAt(uint16_t cell, uint8_t attribute, const uint8_t* chars, uint8_t length);
inline void WriteAt(uint16_t cell, uint8_t attribute, const PString& text) {
    WriteAt(cell, attribute, text.Chars, text.Length);
}
void WriteAt(uint16_t cell, uint8_t attribute, const char* literal);
// A cell's character and attribute as its 16-bit store holds them.
constexpr uint16_t CellValue(uint8_t attribute, uint8_t c) { return static_cast<uint16_t>(attribute << 8 | c); }
// count cells of value (a CellValue) from cell, as WriteAt stores them.
void FillAt(uint16_t cell, uint16_t value, uint8_t count);

// foreground | background << 4, kept to 8 bits.
uint8_t MakeAttr(uint8_t foreground, uint8_t background);
