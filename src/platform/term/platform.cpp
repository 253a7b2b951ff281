// The primitives on the terminal: the page and adapter, the console's scroll,
// cursor and bell, the keyboard, the pause, the command line and the raw
// files, over one Terminal record.
#include <time.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/term/terminal.h"

using term::TheTerminal;

namespace {

// A key test repeated this often in a polling wait is a wait loop; from then
// on each test waits briefly for input instead of spinning.
constexpr unsigned kSpinningKeyTests = 1000;
constexpr int kSpinWaitMs = 10;

constexpr uint8_t kStartupAttribute = 0x07;

void SleepMs(unsigned ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace

// ---- Video memory and hardware -------------------------------------------
// The display lets a store or scroll off the page pass, changing nothing.

void StoreCell(uint16_t segment, uint16_t offset, uint16_t cell) { TheTerminal().display.StoreCell(segment, offset, cell); }

void StoreCells(uint16_t segment, uint16_t offset, uint8_t attribute, const uint8_t* chars, uint8_t count) {
    TheTerminal().display.StoreCells(segment, offset, attribute, chars, count);
}

// A port the adapter does not have reads FFh.
uint8_t ReadPort(uint16_t port) {
    uint8_t value = 0;
    TheTerminal().display.ReadPort(port, value);
    return value;
}

void WritePort(uint16_t port, uint8_t value) { TheTerminal().display.WritePort(port, value); }

void DisableInterrupts() {}
void EnableInterrupts() {}

// Requests no adapter knows leave the registers alone, as an old BIOS does.
void CallVideoBios(BiosRegisters& regs) { TheTerminal().display.CallVideoBios(regs); }

void CallPrinterBios(BiosRegisters& regs) {
    uint8_t function = HighByte(regs.ax);
    if ((function != 0x01 && function != 0x02) || regs.dx != 0) return;
    uint8_t status = term::PrinterStatus(TheTerminal().files->Printer());
    regs.ax = static_cast<uint16_t>(status << 8 | LowByte(regs.ax));
}

// ---- Console -------------------------------------------------------------------

// The adapter is already in its text mode; the run time clears the page.
void SetVideoMode80x25() { TheTerminal().display.SetVideoMode80x25(); }

void ScrollRect(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, int8_t rows, uint8_t attribute) {
    TheTerminal().display.ScrollRect(left, top, right, bottom, rows, attribute);
}

void SetCursorPosition(uint8_t column, uint8_t row) { TheTerminal().display.SetCursorPosition(column, row); }

uint8_t StartupAttribute() { return kStartupAttribute; }

void RingBell() { TheTerminal().presenter.RingBell(); }

bool PollKey(bool polling) {
    term::Terminal& t = TheTerminal();
    if (!polling) t.idleKeyTests = 0;
    if (t.keys.empty()) term::GatherKeys(t);
    if (!t.keys.empty()) return true;
    if (++t.idleKeyTests >= kSpinningKeyTests) {
        term::WaitForInput(t, kSpinWaitMs);
        term::GatherKeys(t);
    } else {
        term::Present(t);
    }
    return !t.keys.empty();
}

// The key bytes come as the PC's: an extended key is 0 and its scan code.
uint16_t WaitKey() {
    term::Terminal& t = TheTerminal();
    t.idleKeyTests = 0;
    for (;;) {
        // Right after a read that took all there was, only a wait finds more.
        if (t.keys.empty() && !t.keyReader.Drained()) term::GatherKeys(t);
        if (!t.keys.empty()) break;
        term::WaitForInput(t, -1);
    }
    uint8_t code = t.keys.front();
    t.keys.pop_front();
    if (code == 27 && t.files) t.files->EscTaken();
    t.pointerCell = 0;
    if (code != 0 || t.keys.empty()) return code;
    uint8_t scan = t.keys.front();
    t.keys.pop_front();
    if (scan == kPointerScanCode && !t.clicks.empty()) {
        t.pointerCell = t.clicks.front();
        t.clicks.pop_front();
    }
    return static_cast<uint16_t>(scan << 8);
}

uint16_t PointerCell() { return TheTerminal().pointerCell; }

// Keys typed meanwhile stay in the terminal's input for the next read.
void PauseMs(uint16_t milliseconds) {
    term::Present(TheTerminal());
    SleepMs(milliseconds);
}

// ---- Raw files -------------------------------------------------------------------

uint16_t RawOpen(const char* name, uint16_t& handle) { return TheTerminal().files->Open(name, handle); }

uint16_t RawCreate(const char* name, uint16_t& handle) { return TheTerminal().files->Create(name, handle); }

uint16_t RawWrite(uint16_t handle, const uint8_t* bytes, uint16_t count, uint16_t& written) {
    return TheTerminal().files->Write(handle, bytes, count, written);
}

uint16_t RawClose(uint16_t handle) { return TheTerminal().files->Close(handle); }

bool RawIsDevice(uint16_t handle) { return TheTerminal().files->IsDevice(handle); }

// ---- Command line ----------------------------------------------------------

uint8_t ParamCount() {
    int count = TheTerminal().argc - 1;
    return static_cast<uint8_t>(count < 0 ? 0 : count > 255 ? 255 : count);
}

uint8_t ParamText(uint8_t index, uint8_t* out) {
    term::Terminal& t = TheTerminal();
    if (index < 1 || index >= t.argc) return 0;
    size_t length = std::strlen(t.argv[index]);
    if (length > 255) length = 255;
    std::memcpy(out, t.argv[index], length);
    return static_cast<uint8_t>(length);
}
