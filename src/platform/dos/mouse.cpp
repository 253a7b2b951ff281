// The mouse at INT 33h: the driver found and reset once, its pointer shown
// while the program waits, and the left button's presses and releases read
// as clicks on text cells.
#include "platform/dos/mouse.h"

#include "platform/dos/vectors.h"
#include "platform/dos/x86.h"
#include "platform/platform.h"

namespace {

// INT 33h requests (AX) and answers.
constexpr uint16_t kReset = 0x0000;  // AX = FFFFh when a driver is installed
constexpr uint16_t kInstalled = 0xFFFF;
constexpr uint16_t kShow = 0x0001;
constexpr uint16_t kHide = 0x0002;
constexpr uint16_t kPresses = 0x0005;   // BX = button: count since last asked, CX, DX where
constexpr uint16_t kReleases = 0x0006;
constexpr uint16_t kLeftButton = 0;
// In the text modes a driver counts 8 units a cell, across and down.
constexpr uint16_t kCellUnits = 8;
constexpr uint8_t kPageColumnsCount = 80, kPageRowsCount = 25;

struct Mouse {
    bool looked;       // the driver was looked for
    bool present;
    bool shown;        // the pointer is on the screen
    uint16_t pressed;  // the cell where the left button last went down, 0: none
    uint16_t click;    // a click taken from the driver, not yet given as a key
    uint16_t given;    // the cell of the click the latest key read gave
};

Mouse mouse;

BiosRegisters Ask(uint16_t request, uint16_t bx = 0) {
    BiosRegisters r = {request, bx, 0, 0};
    x86::Interrupt(0x33, r);
    return r;
}

// The cell (1-based) a driver's position stands for; 0 off the page.
uint16_t CellOf(uint16_t x, uint16_t y) {
    const uint16_t column = static_cast<uint16_t>(x / kCellUnits + 1), row = static_cast<uint16_t>(y / kCellUnits + 1);
    if (column > kPageColumnsCount || row > kPageRowsCount) return 0;
    return static_cast<uint16_t>(column | row << 8);
}

// A null vector is no driver: INT 33h through it would run address 0.
void LookForDriver() {
    mouse.looked = true;
    mouse.present = GetVector(0x33) != 0 && Ask(kReset).ax == kInstalled;
}

// The presses and releases since the last look; a release on the cell of
// the press before it is a click.
void ReadButton() {
    const BiosRegisters down = Ask(kPresses, kLeftButton);
    if (down.bx != 0) mouse.pressed = CellOf(down.cx, down.dx);
    const BiosRegisters up = Ask(kReleases, kLeftButton);
    if (up.bx == 0) return;
    const uint16_t cell = CellOf(up.cx, up.dx);
    if (cell != 0 && cell == mouse.pressed) mouse.click = cell;
    mouse.pressed = 0;
}

}  // namespace

void HideMouse() {
    if (!mouse.shown) return;
    Ask(kHide);
    mouse.shown = false;
}

void ShowMouse() {
    if (!mouse.looked) LookForDriver();
    if (!mouse.present || mouse.shown) return;
    Ask(kShow);
    mouse.shown = true;
}

bool MousePresent() { return mouse.present; }

bool MouseClickWaiting() {
    if (mouse.present && mouse.click == 0) ReadButton();
    return mouse.click != 0;
}

uint16_t TakeMouseClick() {
    MouseClickWaiting();
    mouse.given = mouse.click;
    mouse.click = 0;
    return mouse.given;
}

void StopMouse() { HideMouse(); }

uint16_t PointerCell() { return mouse.given; }
