// The direct video writer: one 16-bit store per cell, through the run time's
// cell store, which waits for the retrace where the adapter needs it.
#include "screen/video.h"

#include "runtime/runtime.h"
#include "screen/pc.h"

void WriteAt(uint8_t column, uint8_t row, uint8_t attribute, const PString& text) {
    uint16_t offset = static_cast<uint16_t>((row - 1) * kRowBytes + (column - 1) * kCellBytes);
    if (text.Length == 0) return;
    const uint16_t high = static_cast<uint16_t>(attribute << 8);
    for (uint8_t i = 0; i < text.Length; ++i) {
        const uint16_t cell = static_cast<uint16_t>(high | text.Chars[i]);
        StoreTextCell(offset, cell);
        offset = static_cast<uint16_t>(offset + kCellBytes);
    }
}

uint8_t MakeAttr(uint8_t foreground, uint8_t background) {
    return static_cast<uint8_t>(foreground | (background << 4));
}

PString RepeatChar(uint8_t c, uint8_t count) {
    PString s;
    s.Length = count;
    for (uint8_t i = 0; i < count; ++i) s.Chars[i] = c;
    return s;
}
