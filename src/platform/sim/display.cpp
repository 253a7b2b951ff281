// The simulated adapter over the hosted display: every video primitive
// counted, logged where docsim shows it, and a fault where a PC would not
// allow it; the interrupt flag, and the CGA's check that cell stores wait for
// the retrace.
#include <cstdio>

#include "platform/platform.h"
#include "platform/sim/machine.h"

namespace sim {
namespace {

constexpr uint8_t kHorizontalRetrace = 0x01;  // also "display disabled"
constexpr uint8_t kVerticalRetrace = 0x08;

hosted::TextDisplay& Display() { return TheMachine().display; }
const char* AdapterName() { return hosted::AdapterName(Display().Kind()); }

// A CGA store is safe when interrupts were off for the whole wait and the
// last status read showed vertical retrace, or the start of a horizontal one.
bool StoreIsSynced(const Machine& m) {
    if (!m.interruptsOff || !m.statusReadSinceStore || m.readWithInterruptsOn) return false;
    if (m.lastStatus & kVerticalRetrace) return true;
    return (m.lastStatus & kHorizontalRetrace) && m.sawDisplayPhase;
}

void LogVideoRequest(const BiosRegisters& asked) {
    char line[32];
    if (HighByte(asked.ax) == 0x01) {
        std::snprintf(line, sizeof line, "cursor %d %d", HighByte(asked.cx), LowByte(asked.cx));
        RecordEvent(line);
    } else if (asked.ax == 0x1003) {  // logged on every adapter, answered or not
        std::snprintf(line, sizeof line, "int10 1003 bl=%02X", LowByte(asked.bx));
        RecordEvent(line);
    }
}

}  // namespace
}  // namespace sim

using sim::Display;
using sim::TheMachine;
using hosted::Refusal;

void StoreCell(uint16_t segment, uint16_t offset, uint16_t cell) {
    sim::Touch();
    sim::Machine& m = TheMachine();
    switch (Display().StoreCell(segment, offset, cell)) {
    case Refusal::None: break;
    case Refusal::NoMemory:
        sim::Fault("cell store at %04X:%04X, where the %s has no memory", segment, offset, sim::AdapterName());
    case Refusal::OutsidePage:
        sim::Fault("cell store at %04X:%04X, outside the %u-byte text page", segment, offset,
                   static_cast<unsigned>(kPageBytes));
    default: sim::Fault("cell store at %04X:%04X, between two cells", segment, offset);
    }
    if (Display().Kind() == sim::Adapter::Cga && !sim::StoreIsSynced(m)) ++m.result->unsyncedStores;
    m.statusReadSinceStore = m.sawDisplayPhase = m.readWithInterruptsOn = false;
    m.lastStore = offset;
}

// Each cell one store, counted and checked as StoreCell counts it.
void StoreCells(uint16_t segment, uint16_t offset, uint8_t attribute, const uint8_t* chars, uint8_t count) {
    const uint16_t high = static_cast<uint16_t>(attribute << 8);
    for (uint8_t i = 0; i < count; ++i)
        StoreCell(segment, static_cast<uint16_t>(offset + i * kCellBytes), static_cast<uint16_t>(high | chars[i]));
}

uint8_t ReadPort(uint16_t port) {
    sim::Touch();
    sim::Machine& m = TheMachine();
    uint8_t status = 0;
    if (Display().ReadPort(port, status) != Refusal::None)
        sim::Fault("read of port %03X, which the simulated %s does not have", port, sim::AdapterName());
    m.lastStatus = status;
    m.statusReadSinceStore = true;
    if (!(status & sim::kHorizontalRetrace)) m.sawDisplayPhase = true;
    if (!m.interruptsOff) m.readWithInterruptsOn = true;
    return status;
}

void WritePort(uint16_t port, uint8_t value) {
    sim::Touch();
    char line[32];
    std::snprintf(line, sizeof line, "out %03X %02X", port, value);
    sim::RecordEvent(line);
    Display().WritePort(port, value);
}

void DisableInterrupts() {
    sim::Touch();
    TheMachine().interruptsOff = true;
}

void EnableInterrupts() {
    sim::Touch();
    TheMachine().interruptsOff = false;
}

void CallVideoBios(BiosRegisters& regs) {
    sim::Touch();
    const BiosRegisters asked = regs;
    char text[32];
    std::snprintf(text, sizeof text, "AX=%04X BX=%04X CX=%04X", regs.ax, regs.bx, regs.cx);
    TheMachine().result->videoRequests.push_back(text);
    if (Display().CallVideoBios(regs) == hosted::BiosAnswer::Unknown)
        sim::Fault("INT 10h AX=%04X BX=%04X CX=%04X: a request the simulated BIOS does not know", asked.ax, asked.bx,
                   asked.cx);
    sim::LogVideoRequest(asked);
}

void SetVideoMode80x25() {
    sim::Touch();
    Display().SetVideoMode80x25();
}

void ScrollRect(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, int8_t rows, uint8_t attribute) {
    sim::Touch();
    if (Display().ScrollRect(left, top, right, bottom, rows, attribute) != Refusal::None)
        sim::Fault("scroll of %d rows in %d,%d-%d,%d, which the simulated BIOS cannot do", rows, left, top, right,
                   bottom);
}

void SetCursorPosition(uint8_t column, uint8_t row) {
    sim::Touch();
    if (Display().SetCursorPosition(column, row) != Refusal::None)
        sim::Fault("cursor set to %d,%d, outside the screen", column, row);
}

uint8_t StartupAttribute() {
    sim::Touch();
    return sim::kStartupAttribute;
}

void RingBell() {
    sim::Touch();
    sim::RecordEvent("bell");
}
