// The direct video writer: one 16-bit store per cell, with the retrace wait of
// older colour adapters when SnowCheck is set.
#include "screen/video.h"

#include "common/program.h"
#include "platform/platform.h"
#include "screen/pc.h"

namespace {

// Returns at a moment when a store does not show snow: in a vertical retrace,
// or at the start of a horizontal one (a retrace already under way is waited out).
void WaitForRetrace() {
    for (;;) {
        const uint8_t status = ReadPort(kStatusPort);
        if (status & kVerticalRetraceBit) return;
        if (!(status & kDisplayDisabledBit)) break;
    }
    while (!(ReadPort(kStatusPort) & kDisplayDisabledBit)) {
    }
}

void StoreOne(uint16_t offset, uint16_t cell) {
    if (Program.SnowCheck) {
        DisableInterrupts();
        WaitForRetrace();
        StoreCell(Program.VideoSegment, offset, cell);
        EnableInterrupts();
    } else {
        StoreCell(Program.VideoSegment, offset, cell);
    }
}

uint16_t CellOffset(uint8_t column, uint8_t row) {
    return static_cast<uint16_t>((row - 1) * kRowBytes + (column - 1) * kCellBytes);
}

}  // namespace

void WriteAt(uint8_t column, uint8_t row, uint8_t attribute, const uint8_t* chars, uint8_t length) {
    uint16_t offset = CellOffset(column, row);
    const uint16_t high = static_cast<uint16_t>(attribute << 8);
    for (uint8_t i = 0; i < length; ++i) {
        StoreOne(offset, static_cast<uint16_t>(high | chars[i]));
        offset = static_cast<uint16_t>(offset + kCellBytes);
    }
}

void WriteAt(uint8_t column, uint8_t row, uint8_t attribute, const char* literal) {
    WriteAt(column, row, attribute, reinterpret_cast<const uint8_t*>(literal), LiteralLength(literal));
}

void FillAt(uint8_t column, uint8_t row, uint8_t attribute, uint8_t c, uint8_t count) {
    uint16_t offset = CellOffset(column, row);
    const uint16_t cell = static_cast<uint16_t>((attribute << 8) | c);
    for (uint8_t i = 0; i < count; ++i) {
        StoreOne(offset, cell);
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
