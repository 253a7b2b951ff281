// The console run time over the platform primitives: window, cursor within
// the window, current attribute, text output with wrap, bell, CR and LF,
// scrolling at the window's bottom, insert and delete line, the keyboard's
// two-byte extended keys, delay, and the one retrace-safe cell store.
#include "platform/platform.h"
#include "runtime/internal.h"
#include "runtime/runtime.h"

namespace {

constexpr uint8_t kBell = 7;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;

constexpr uint16_t kGetVideoMode = 0x0F00;  // mode comes back in AL
constexpr uint8_t kMonoTextMode = 7;

// Colour adapter status register and its retrace bits.
constexpr uint16_t kStatusPort = 0x3DA;
constexpr uint8_t kDisplayDisabledBit = 0x01;  // a horizontal retrace is under way
constexpr uint8_t kVerticalRetraceBit = 0x08;

// ScrollRect's row counts.
constexpr int8_t kScrollUp = 1;
constexpr int8_t kScrollDown = -1;
constexpr int8_t kBlankAll = 0;

// The console's one record; window and cursor in screen coordinates.
struct Console {
    uint8_t left, top, right, bottom;
    uint8_t x, y;
    uint8_t attribute;
    uint8_t startupAttribute;
    uint16_t segment;
    bool snowCheck;
    uint8_t pendingScan;     // the second byte of an extended key, when hasPendingScan
    bool hasPendingScan;
    bool lastWasEmptyTest;   // the last operation was a key test that found nothing
};

Console console;

void WholeScreenWindow() {
    console.left = console.top = 1;
    console.right = kPageColumns;
    console.bottom = kPageRows;
    console.x = console.y = 1;
}

void ShowCursor() { SetCursorPosition(console.x, console.y); }

// Down a row, scrolling the window up one at its bottom.
void LineFeed() {
    if (console.y < console.bottom) ++console.y;
    else ScrollRect(console.left, console.top, console.right, console.bottom, kScrollUp, console.attribute);
}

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

}  // namespace

void NoteRunTimeWork() { console.lastWasEmptyTest = false; }

void StartConsole() {
    BiosRegisters regs{kGetVideoMode, 0, 0, 0};
    CallVideoBios(regs);
    const bool mono = LowByte(regs.ax) == kMonoTextMode;
    console = Console{};
    console.segment = mono ? kMonoSegment : kColourSegment;
    console.snowCheck = !mono;
    console.startupAttribute = StartupAttribute();
    console.attribute = console.startupAttribute;
    WholeScreenWindow();
}

uint16_t TextPageSegment() { return console.segment; }

void SetSnowCheck(bool on) { console.snowCheck = on; }

void StoreTextCell(uint16_t offset, uint16_t cell) {
    NoteRunTimeWork();
    if (console.snowCheck) {
        DisableInterrupts();
        WaitForRetrace();
        StoreCell(console.segment, offset, cell);
        EnableInterrupts();
    } else {
        StoreCell(console.segment, offset, cell);
    }
}

void StoreTextCells(uint16_t offset, uint8_t attribute, const uint8_t* chars, uint8_t count) {
    if (console.snowCheck) {
        const uint16_t high = static_cast<uint16_t>(attribute << 8);
        for (uint8_t i = 0; i < count; ++i) {
            StoreTextCell(offset, static_cast<uint16_t>(high | chars[i]));
            offset = static_cast<uint16_t>(offset + kCellBytes);
        }
        return;
    }
    NoteRunTimeWork();
    StoreCells(console.segment, offset, attribute, chars, count);
}

void SetTextMode80x25() {
    NoteRunTimeWork();
    SetVideoMode80x25();
    console.attribute = console.startupAttribute;
    WholeScreenWindow();
    ScrollRect(1, 1, kPageColumns, kPageRows, kBlankAll, console.attribute);
    ShowCursor();
}

void SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
    NoteRunTimeWork();
    if (left < 1 || top < 1 || right > kPageColumns || bottom > kPageRows || left > right || top > bottom) return;
    console.left = left;
    console.top = top;
    console.right = right;
    console.bottom = bottom;
    console.x = left;
    console.y = top;
    ShowCursor();
}

void InsertLine() {
    NoteRunTimeWork();
    ScrollRect(console.left, console.y, console.right, console.bottom, kScrollDown, console.attribute);
}

void DeleteLine() {
    NoteRunTimeWork();
    ScrollRect(console.left, console.y, console.right, console.bottom, kScrollUp, console.attribute);
}

void GotoXY(uint8_t column, uint8_t row) {
    NoteRunTimeWork();
    if (column < 1 || row < 1 || column > console.right - console.left + 1 || row > console.bottom - console.top + 1)
        return;
    console.x = static_cast<uint8_t>(console.left + column - 1);
    console.y = static_cast<uint8_t>(console.top + row - 1);
    ShowCursor();
}

uint8_t WhereX() {
    NoteRunTimeWork();
    return static_cast<uint8_t>(console.x - console.left + 1);
}

uint8_t WhereY() {
    NoteRunTimeWork();
    return static_cast<uint8_t>(console.y - console.top + 1);
}

uint8_t CurrentAttr() {
    NoteRunTimeWork();
    return console.attribute;
}

void SetCurrentAttr(uint8_t attribute) {
    NoteRunTimeWork();
    console.attribute = attribute;
}

void WriteConsoleChar(uint8_t c) {
    NoteRunTimeWork();
    switch (c) {
    case kBell: RingBell(); return;
    case kCarriageReturn: console.x = console.left; break;
    case kLineFeed: LineFeed(); break;
    default: {
        const uint16_t offset = static_cast<uint16_t>((console.y - 1) * kRowBytes + (console.x - 1) * kCellBytes);
        StoreTextCell(offset, static_cast<uint16_t>(console.attribute << 8 | c));
        if (++console.x > console.right) {
            console.x = console.left;
            LineFeed();
        }
        break;
    }
    }
    ShowCursor();
}

// A key test right after one that found nothing, with no other run-time
// work between, is a polling wait; the platform is told so.
bool KeyPressed() {
    if (console.hasPendingScan) {
        console.lastWasEmptyTest = false;
        return true;
    }
    const bool waiting = PollKey(console.lastWasEmptyTest);
    console.lastWasEmptyTest = !waiting;
    return waiting;
}

uint8_t ReadKey() {
    NoteRunTimeWork();
    if (console.hasPendingScan) {
        console.hasPendingScan = false;
        return console.pendingScan;
    }
    const uint16_t key = WaitKey();
    if (LowByte(key) != 0) return LowByte(key);
    console.pendingScan = HighByte(key);
    console.hasPendingScan = true;
    return 0;
}

void Delay(uint16_t milliseconds) {
    NoteRunTimeWork();
    PauseMs(milliseconds);
}
