// The simulated console hardware: the text mode, scrolling a rectangle of the
// page, the hardware cursor, the bell, the scripted keyboard with its
// idle-moment rules, and the clock.
#include <cstdio>

#include "platform/platform.h"
#include "platform/sim/machine.h"

namespace sim {
namespace {

uint8_t* CellAt(Machine& m, int column, int row) { return &m.page[((row - 1) * kColumns + column - 1) * 2]; }

void BlankRow(Machine& m, int row, int left, int right, uint8_t attribute) {
    for (int col = left; col <= right; ++col) {
        uint8_t* cell = CellAt(m, col, row);
        cell[0] = ' ';
        cell[1] = attribute;
    }
}

void CopyRow(Machine& m, int from, int to, int left, int right) {
    for (int col = left; col <= right; ++col) {
        uint8_t* src = CellAt(m, col, from);
        uint8_t* dst = CellAt(m, col, to);
        dst[0] = src[0];
        dst[1] = src[1];
    }
}

// Puts the next script key into the keyboard buffer (or arms Ctrl-Break).
void TypeNextKey(Machine& m) {
    const SimKey& key = m.config->keys[m.nextKey++];
    if (key.ctrlBreak) {
        m.breakPending = true;
        return;
    }
    m.keyBuffer.push_back(key.extended ? static_cast<uint16_t>(key.code << 8) : key.code);
    m.keyCells.push_back(key.cell);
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

void TakeBreakIfPending(Machine& m) {
    if (!m.breakPending) return;
    m.breakPending = false;
    HandleBreak();
}

}  // namespace

void StartKeyboard(Machine& m) {
    if (KeysLeft(m) && m.config->keys[0].typeAhead) TypeNextKey(m);
}

}  // namespace sim

using sim::TheMachine;

void SetVideoMode80x25() {
    sim::Touch();
    // The monochrome adapter has no colour mode; it stays in mode 7.
    TheMachine().videoMode = pc::StartMode(TheMachine().config->adapter);
}

void ScrollRect(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, int8_t rows, uint8_t attribute) {
    sim::Touch();
    if (left < 1 || top < 1 || right > sim::kColumns || bottom > sim::kRows || left > right || top > bottom ||
        rows < -1 || rows > 1)
        sim::Fault("scroll of %d rows in %d,%d-%d,%d, which the simulated BIOS cannot do", rows, left, top, right,
                   bottom);
    sim::Machine& m = TheMachine();
    if (rows == 0) {
        for (int row = top; row <= bottom; ++row) sim::BlankRow(m, row, left, right, attribute);
    } else if (rows > 0) {
        for (int row = top; row < bottom; ++row) sim::CopyRow(m, row + 1, row, left, right);
        sim::BlankRow(m, bottom, left, right, attribute);
    } else {
        for (int row = bottom; row > top; --row) sim::CopyRow(m, row - 1, row, left, right);
        sim::BlankRow(m, top, left, right, attribute);
    }
}

void SetCursorPosition(uint8_t column, uint8_t row) {
    sim::Touch();
    if (column < 1 || row < 1 || column > sim::kColumns || row > sim::kRows)
        sim::Fault("cursor set to %d,%d, outside the screen", column, row);
    TheMachine().cursorX = column;
    TheMachine().cursorY = row;
}

uint8_t StartupAttribute() {
    sim::Touch();
    return sim::kStartupAttribute;
}

void RingBell() {
    sim::Touch();
    sim::RecordEvent("bell");
}

// A test the run time calls a polling wait, with no other primitive since the
// last test, is an idle moment when no key is queued.
bool PollKey(bool polling) {
    sim::Machine& m = TheMachine();
    const bool idle = polling && m.lastOpWasKeyTest;
    sim::Touch();
    sim::TakeBreakIfPending(m);
    if (m.keyBuffer.empty() && idle) {
        sim::IdleMoment(m);
        sim::TakeBreakIfPending(m);
    }
    m.lastOpWasKeyTest = m.keyBuffer.empty();
    return !m.keyBuffer.empty();
}

uint16_t WaitKey() {
    sim::Touch();
    sim::Machine& m = TheMachine();
    sim::TakeBreakIfPending(m);
    if (m.keyBuffer.empty()) {
        sim::IdleMoment(m);
        sim::TakeBreakIfPending(m);
    } else {
        sim::ShowKeyTaken();
    }
    uint16_t key = m.keyBuffer.front();
    m.keyBuffer.pop_front();
    m.pointerCell = m.keyCells.front();
    m.keyCells.pop_front();
    // Once a key is taken, a typed-ahead key after it is pending.
    if (m.keyBuffer.empty() && sim::KeysLeft(m) && m.config->keys[m.nextKey].typeAhead) sim::TypeNextKey(m);
    return key;
}

uint16_t PointerCell() {
    sim::Touch();
    return TheMachine().pointerCell;
}

void PauseMs(uint16_t milliseconds) {
    sim::Touch();
    sim::Machine& m = TheMachine();
    m.clockMs += milliseconds;
    char line[32];
    std::snprintf(line, sizeof line, "delay %u", static_cast<unsigned>(milliseconds));
    sim::RecordEvent(line);
    std::snprintf(line, sizeof line, "--- delay %u", static_cast<unsigned>(milliseconds));
    sim::ShowWaitScreen(line, false);
}
