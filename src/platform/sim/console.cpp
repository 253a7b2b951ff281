// The simulated console run time: text mode, window, cursor, text output,
// the scripted keyboard with its idle-moment rules, and the clock.
#include <cstdio>

#include "platform/platform.h"
#include "platform/sim/machine.h"

namespace sim {
namespace {

uint8_t* CellAt(Machine& m, int column, int row) { return &m.page[((row - 1) * kColumns + column - 1) * 2]; }

void BlankRow(Machine& m, int row) {
    for (int col = m.winLeft; col <= m.winRight; ++col) {
        uint8_t* cell = CellAt(m, col, row);
        cell[0] = ' ';
        cell[1] = m.attr;
    }
}

void CopyRow(Machine& m, int from, int to) {
    for (int col = m.winLeft; col <= m.winRight; ++col) {
        uint8_t* src = CellAt(m, col, from);
        uint8_t* dst = CellAt(m, col, to);
        dst[0] = src[0];
        dst[1] = src[1];
    }
}

// Rows first..last of the window move up one; the last becomes blank.
void ScrollUp(Machine& m, int first, int last) {
    for (int row = first; row < last; ++row) CopyRow(m, row + 1, row);
    BlankRow(m, last);
}

void ScrollDown(Machine& m, int first, int last) {
    for (int row = last; row > first; --row) CopyRow(m, row - 1, row);
    BlankRow(m, first);
}

void LineFeed(Machine& m) {
    if (m.cursorY < m.winBottom) ++m.cursorY;
    else ScrollUp(m, m.winTop, m.winBottom);
}

// Puts the next script key into the keyboard buffer (or arms Ctrl-Break).
void TypeNextKey(Machine& m) {
    const SimKey& key = m.config->keys[m.nextKey++];
    if (key.ctrlBreak) {
        m.breakPending = true;
        return;
    }
    if (key.extended) m.keyBuffer.push_back(0);
    m.keyBuffer.push_back(key.code);
}

bool KeysLeft(const Machine& m) { return m.nextKey < m.config->keys.size(); }

// The program waits for a key: show the screen, then type the next key or
// end the run when the script is used up.
void IdleMoment(Machine& m) {
    ShowWaitScreen("--- key", true);
    if (!KeysLeft(m)) {
        m.result->waiting = true;
        LeaveRun();
    }
    TypeNextKey(m);
}

void TakeBreak(Machine& m) {
    m.breakPending = false;
    HandleBreak();
}

}  // namespace

void StartKeyboard(Machine& m) {
    if (KeysLeft(m) && m.config->keys[0].typeAhead) TypeNextKey(m);
}

void ResetConsole(Machine& m) {
    m.winLeft = m.winTop = 1;
    m.winRight = kColumns;
    m.winBottom = kRows;
    m.cursorX = m.cursorY = 1;
    m.attr = kStartupAttribute;
}

}  // namespace sim

using sim::TheMachine;

void SetTextMode80x25() {
    sim::Touch();
    sim::Machine& m = TheMachine();
    sim::ResetConsole(m);
    for (int row = 1; row <= sim::kRows; ++row) sim::BlankRow(m, row);
    // The monochrome adapter has no colour mode; it stays in mode 7.
    m.videoMode = pc::StartMode(m.config->adapter);
}

void SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
    sim::Touch();
    if (left < 1 || top < 1 || right > sim::kColumns || bottom > sim::kRows || left > right || top > bottom)
        return;  // an impossible window is ignored, as the run time does
    sim::Machine& m = TheMachine();
    m.winLeft = left;
    m.winTop = top;
    m.winRight = right;
    m.winBottom = bottom;
    m.cursorX = left;
    m.cursorY = top;
}

void InsertLine() {
    sim::Touch();
    sim::Machine& m = TheMachine();
    sim::ScrollDown(m, m.cursorY, m.winBottom);
}

void DeleteLine() {
    sim::Touch();
    sim::Machine& m = TheMachine();
    sim::ScrollUp(m, m.cursorY, m.winBottom);
}

void GotoXY(uint8_t column, uint8_t row) {
    sim::Touch();
    sim::Machine& m = TheMachine();
    int x = m.winLeft + column - 1, y = m.winTop + row - 1;
    if (column < 1 || row < 1 || x > m.winRight || y > m.winBottom) return;  // outside: ignored
    m.cursorX = x;
    m.cursorY = y;
}

uint8_t WhereX() {
    sim::Touch();
    return static_cast<uint8_t>(TheMachine().cursorX - TheMachine().winLeft + 1);
}

uint8_t WhereY() {
    sim::Touch();
    return static_cast<uint8_t>(TheMachine().cursorY - TheMachine().winTop + 1);
}

uint8_t TextAttribute() {
    sim::Touch();
    return TheMachine().attr;
}

void SetTextAttribute(uint8_t attribute) {
    sim::Touch();
    TheMachine().attr = attribute;
}

void WriteConsoleChar(uint8_t c) {
    sim::Touch();
    sim::Machine& m = TheMachine();
    switch (c) {
    case 7: sim::RecordEvent("bell"); return;
    case 13: m.cursorX = m.winLeft; return;
    case 10: sim::LineFeed(m); return;
    default: break;
    }
    m.consoleTextSinceWait = true;
    uint8_t* cell = sim::CellAt(m, m.cursorX, m.cursorY);
    cell[0] = c;
    cell[1] = m.attr;
    if (++m.cursorX > m.winRight) {
        m.cursorX = m.winLeft;
        sim::LineFeed(m);
    }
}

bool KeyPressed() {
    sim::Machine& m = TheMachine();
    bool polling = m.lastOpWasKeyTest;
    sim::Touch();
    if (m.breakPending) sim::TakeBreak(m);
    if (m.keyBuffer.empty() && polling) {
        sim::IdleMoment(m);
        if (m.breakPending) sim::TakeBreak(m);
    }
    m.lastOpWasKeyTest = m.keyBuffer.empty();
    return !m.keyBuffer.empty();
}

uint8_t ReadKey() {
    sim::Touch();
    sim::Machine& m = TheMachine();
    if (m.breakPending) sim::TakeBreak(m);
    if (m.keyBuffer.empty()) {
        sim::IdleMoment(m);
        if (m.breakPending) sim::TakeBreak(m);
    }
    uint8_t code = m.keyBuffer.front();
    m.keyBuffer.pop_front();
    m.consoleTextSinceWait = false;
    // Once a key is wholly read, a typed-ahead key after it is pending.
    if (m.keyBuffer.empty() && sim::KeysLeft(m) && m.config->keys[m.nextKey].typeAhead) sim::TypeNextKey(m);
    return code;
}

void Delay(uint16_t milliseconds) {
    sim::Touch();
    sim::Machine& m = TheMachine();
    m.clockMs += milliseconds;
    char line[32];
    std::snprintf(line, sizeof line, "delay %u", static_cast<unsigned>(milliseconds));
    sim::RecordEvent(line);
    std::snprintf(line, sizeof line, "--- delay %u", static_cast<unsigned>(milliseconds));
    sim::ShowWaitScreen(line, false);
}

uint8_t StartupAttribute() {
    sim::Touch();
    return sim::kStartupAttribute;
}
