// The simulated adapter hardware and BIOS: text-page stores, ports 3DAh and
// 3D8h, the interrupt flag, and the INT 10h and INT 17h requests, each answered
// as the configured adapter would.
#include <cstdio>

#include "platform/platform.h"
#include "platform/sim/machine.h"

namespace sim {
namespace {

constexpr uint16_t kCgaStatusPort = 0x3DA;
constexpr uint8_t kHorizontalRetrace = 0x01;  // also "display disabled"
constexpr uint8_t kVerticalRetrace = 0x08;

Adapter Kind() { return TheMachine().config->adapter; }
const char* AdapterName() { return pc::AdapterName(Kind()); }

// The status register walks through display time, horizontal retraces and,
// once in a while, a vertical retrace, one step per read.
uint8_t NextStatus(Machine& m) {
    uint32_t step = m.statusReads++;
    if (step % 32 >= 29) return kVerticalRetrace | kHorizontalRetrace;
    return step % 4 == 3 ? kHorizontalRetrace : 0;
}

// A CGA store is safe when interrupts were off for the whole wait and the
// last status read showed vertical retrace, or the start of a horizontal one.
bool StoreIsSynced(const Machine& m) {
    if (!m.interruptsOff || !m.statusReadSinceStore || m.readWithInterruptsOn) return false;
    if (m.lastStatus & kVerticalRetrace) return true;
    return (m.lastStatus & kHorizontalRetrace) && m.sawDisplayPhase;
}

// The probes and the blink switch, answered as the adapter answers them;
// the blink switch is logged on every adapter.
void AnswerDisplay(BiosRegisters& regs) {
    const BiosRegisters asked = regs;
    if (pc::AnswerDisplayRequest(Kind(), regs) == pc::RequestAnswer::Unknown)
        Fault("INT 10h AX=%04X BX=%04X CX=%04X: a request the simulated BIOS does not know", asked.ax, asked.bx,
              asked.cx);
    if (asked.ax == 0x1003) {
        char line[32];
        std::snprintf(line, sizeof line, "int10 1003 bl=%02X", LowByte(asked.bx));
        RecordEvent(line);
    }
}

void SetCursorShape(BiosRegisters& regs) {
    Machine& m = TheMachine();
    m.cursorStart = HighByte(regs.cx);
    m.cursorEnd = LowByte(regs.cx);
    char line[32];
    std::snprintf(line, sizeof line, "cursor %d %d", m.cursorStart, m.cursorEnd);
    RecordEvent(line);
}

}  // namespace
}  // namespace sim

using sim::TheMachine;

void StoreCell(uint16_t segment, uint16_t offset, uint16_t cell) {
    sim::Touch();
    sim::Machine& m = TheMachine();
    const uint16_t present = pc::TextSegment(sim::Kind());
    if (segment != present)
        sim::Fault("cell store at %04X:%04X, where the %s has no memory", segment, offset, sim::AdapterName());
    if (offset > sim::kPageBytes - 2)
        sim::Fault("cell store at %04X:%04X, outside the 4000-byte text page", segment, offset);
    if (offset % 2)
        sim::Fault("cell store at %04X:%04X, between two cells", segment, offset);
    if (sim::Kind() == sim::Adapter::Cga && !sim::StoreIsSynced(m)) ++m.result->unsyncedStores;
    m.statusReadSinceStore = m.sawDisplayPhase = m.readWithInterruptsOn = false;
    m.page[offset] = LowByte(cell);
    m.page[offset + 1] = HighByte(cell);
    m.lastStore = offset;
}

void StoreCells(uint16_t segment, uint16_t offset, uint8_t attribute, const uint8_t* chars, uint8_t count) {
    const uint16_t high = static_cast<uint16_t>(attribute << 8);
    for (uint8_t i = 0; i < count; ++i) StoreCell(segment, static_cast<uint16_t>(offset + i * 2), static_cast<uint16_t>(high | chars[i]));
}

uint8_t ReadPort(uint16_t port) {
    sim::Touch();
    sim::Machine& m = TheMachine();
    if (port != sim::kCgaStatusPort || sim::Kind() == sim::Adapter::Mda)
        sim::Fault("read of port %03X, which the simulated %s does not have", port, sim::AdapterName());
    uint8_t status = sim::NextStatus(m);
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
    char asked[32];
    std::snprintf(asked, sizeof asked, "AX=%04X BX=%04X CX=%04X", regs.ax, regs.bx, regs.cx);
    TheMachine().result->videoRequests.push_back(asked);
    switch (HighByte(regs.ax)) {
    case 0x0F:  // current mode, 80 columns, page 0
        regs.ax = static_cast<uint16_t>(80 << 8 | TheMachine().videoMode);
        regs.bx &= 0x00FF;
        return;
    case 0x01: sim::SetCursorShape(regs); return;
    default: sim::AnswerDisplay(regs); return;
    }
}

void CallPrinterBios(BiosRegisters& regs) {
    sim::Touch();
    if (HighByte(regs.ax) != 0x02 || regs.dx != 0)
        sim::Fault("INT 17h AX=%04X DX=%04X: a request the simulated BIOS does not know", regs.ax, regs.dx);
    regs.ax = static_cast<uint16_t>(static_cast<uint8_t>(TheMachine().config->printer) << 8 | LowByte(regs.ax));
}
