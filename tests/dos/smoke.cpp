// A tiny program over the DOS port's primitives alone, for proving the
// toolchain and dosrun: shows each key word it reads (row 2 on), with a "+"
// after it when the key was already waiting at the first of two key tests;
// "d" pauses 500 ms; "t" waits 500 ms on the tick-count fallback and shows
// how far the BIOS count went meanwhile; Esc ends it with exit code 3,
// Ctrl-Break with 9. Row 1 shows how many parameters came, the length of the
// last and its last 60 characters. Parameter "c" ends it at once with exit
// code 7, a first parameter "v" likewise but with its Ctrl-Break hook left in
// the vector table.
#include "platform/platform.h"
#include "platform/dos/bios_data.h"
#include "platform/dos/tick_wait.h"
#include "platform/dos/x86.h"

namespace {
uint16_t segment = 0xB800;
uint8_t row = 2;

void Put(uint8_t column, uint8_t r, const char* text, uint8_t attr) {
    for (uint16_t offset = static_cast<uint16_t>((r - 1) * 160 + (column - 1) * 2); *text; ++text, offset += 2)
        StoreCell(segment, offset, static_cast<uint16_t>(attr << 8 | static_cast<uint8_t>(*text)));
}

void Hex(uint8_t column, uint8_t r, uint16_t value) {
    char text[5];
    for (int i = 0; i < 4; ++i) text[i] = "0123456789ABCDEF"[(value >> (12 - 4 * i)) & 15];
    text[4] = 0;
    Put(column, r, text, 0x1F);
}
}  // namespace

const uint8_t* DocumentBlockBytes() { return nullptr; }

[[noreturn]] void HandleBreak() {
    Put(1, 25, "break", 0x4F);
    EndProgram(9);
}

[[noreturn]] void StartReader() {
    BiosRegisters r = {0x0F00, 0, 0, 0};
    CallVideoBios(r);
    if (LowByte(r.ax) == 7) segment = 0xB000;
    SetVideoMode80x25();
    ScrollRect(1, 1, 80, 25, 0, StartupAttribute());
    Put(1, 1, "smoke", 0x70);
    char text[256];
    const uint8_t count = ParamCount();
    const uint8_t length = ParamText(count, reinterpret_cast<uint8_t*>(text));
    text[length] = 0;
    Hex(7, 1, count);
    Hex(12, 1, length);
    Put(17, 1, text + (length > 60 ? length - 60 : 0), 0x1F);
    if (count == 1 && length == 1 && text[0] == 'c') EndProgram(7);
    if (count >= 1 && ParamText(1, reinterpret_cast<uint8_t*>(text)) == 1 && text[0] == 'v') {
        BiosRegisters end = {0x4C07, 0, 0, 0};
        x86::Interrupt(0x21, end);
    }
    for (;;) {
        const bool waiting = PollKey(false) || (PollKey(true) && false);
        const uint16_t key = WaitKey();
        Hex(1, row, key);
        if (waiting) Put(5, row, "+", 0x1F);
        if (++row > 24) row = 2;
        if ((key & 0xFF) == 27) EndProgram(3);
        if ((key & 0xFF) == 'd') PauseMs(500);
        if ((key & 0xFF) == 't') {
            const uint32_t before = BiosTickCount();
            tick_wait::WaitTicks(500, BiosTickCount);
            Hex(10, static_cast<uint8_t>(row - 1), static_cast<uint16_t>(tick_wait::TicksBetween(before, BiosTickCount())));
        }
    }
}
