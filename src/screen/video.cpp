// The direct video writer: one 16-bit store per cell, through the run time's
// cell store, which waits for the retrace where the adapter needs it.
#include "screen/video.h"

#include "runtime/runtime.h"
#include "screen/pc.h"

namespace {

uint16_t CellOffset(uint8_t column, uint8_t row) {
    return static_cast<uint16_t>((row - 1) * kRowBytes + (column - 1) * kCellBytes);
}

}  // namespace

void WriteAt(uint8_t column, uint8_t row, uint8_t attribute, const uint8_t* chars, uint8_t length) {
    StoreTextCells(CellOffset(column, row), attribute, chars, length);
}

void WriteAt(uint8_t column, uint8_t row, uint8_t attribute, const char* literal) {
    WriteAt(column, row, attribute, reinterpret_cast<const uint8_t*>(literal), LiteralLength(literal));
}

void FillAt(uint8_t column, uint8_t row, uint8_t attribute, uint8_t c, uint8_t count) {
    uint16_t offset = CellOffset(column, row);
    const uint16_t cell = static_cast<uint16_t>((attribute << 8) | c);
    for (uint8_t i = 0; i < count; ++i) {
        StoreTextCell(offset, cell);
        offset = static_cast<uint16_t>(offset + kCellBytes);
    }
}

uint8_t MakeAttr(uint8_t foreground, uint8_t background) {
    return static_cast<uint8_t>(foreground | (background << 4));
}
