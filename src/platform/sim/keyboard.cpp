// The simulated keyboard and clock: the script's keys typed at the program's
// idle moments, typed-ahead keys and Ctrl-Break, and a clock that moves only
// in a pause.
#include <cstdio>

#include "platform/platform.h"
#include "platform/sim/machine.h"

namespace sim {
namespace {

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
