// Cursor position through the console run time, cursor shape through the BIOS.
#include "screen/cursor.h"

#include "common/program.h"
#include "platform/platform.h"
#include "runtime/runtime.h"
#include "screen/display.h"
#include "screen/pc.h"

// Chooses the normal cursor's scan lines from the display kind and keeps them in Program, where
// NormalCursor reads them back, so this must run before the first NormalCursor; position calls go
// straight to the console run time.
void InitCursor() {
    const bool colour = IsColourDisplay();
    Program.NormalCursorStart = colour ? kColourCursorStart : kMonoCursorStart;
    Program.NormalCursorEnd = colour ? kColourCursorEnd : kMonoCursorEnd;
}

void SetCursorPos(uint8_t column, uint8_t row) { GotoXY(column, row); }

uint8_t CursorColumn() { return WhereX(); }

uint8_t CursorRow() { return WhereY(); }

// The BIOS takes both lines in CX, start in the high byte: 6 and 7 give 0x0607.
void SetCursorShape(uint8_t startLine, uint8_t endLine) {
    BiosRegisters regs{kSetCursorShape, 0, static_cast<uint16_t>(startLine << 8 | endLine), 0};
    CallVideoBios(regs);
}

void NormalCursor() { SetCursorShape(Program.NormalCursorStart, Program.NormalCursorEnd); }

void HideCursor() { SetCursorShape(kHiddenCursorStart, kHiddenCursorEnd); }
