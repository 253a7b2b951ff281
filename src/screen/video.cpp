// The direct video writer: one 16-bit store per cell, through the run time's
// cell store, which waits for the retrace where the adapter needs it.
#include "screen/video.h"

#include "runtime/runtime.h"
#include "screen/pc.h"

namespace {

uint16_t CellOffset(uint16_t cell) {
    return static_cast<uint16_t>(((cell >> 8) - 1) * kRowBytes + ((cell & 0xFF) - 1) * kCellBytes);
}

}  // namespace

void WriteAt(uint16_t cell, uint8_t attribute, const uint8_t* chars, uint8_t length) {
    StoreTextCells(CellOffset(cell), attribute, chars, length);
}

void WriteAt(uint16_t cell, uint8_t attribute, const char* literal) {
    WriteAt(cell, attribute, reinterpret_cast<const uint8_t*>(literal), LiteralLength(literal));
}

void FillAt(uint16_t cell, uint16_t value, uint8_t count) {
    uint16_t offset = CellOffset(cell);
    for (uint8_t i = 0; i < count; ++i) {
        StoreTextCell(offset, value);
        offset = static_cast<uint16_t>(offset + kCellBytes);
    }
}

uint8_t MakeAttr(uint8_t foreground, uint8_t background) {
    return static_cast<uint8_t>(foreground | (background << 4));
}
