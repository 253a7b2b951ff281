// The DOS port: video memory and ports, the console primitives over INT 10h,
// INT 15h and INT 16h, the command line from the PSP, the program's start and
// its end with every hooked vector restored.
#include "platform/platform.h"

#include "platform/dos/bios_data.h"
#include "platform/dos/mouse.h"
#include "platform/dos/tick_wait.h"
#include "platform/dos/vectors.h"
#include "platform/dos/x86.h"

namespace {

// Video BIOS requests (AH) and the values they take.
constexpr uint16_t kSetMode = 0x0000;
constexpr uint8_t kColourTextMode = 3;
constexpr uint8_t kMonoTextMode = 7;
constexpr uint16_t kSetCursor = 0x0200;
constexpr uint16_t kReadCell = 0x0800;
constexpr uint16_t kScrollUp = 0x0600;
constexpr uint16_t kScrollDown = 0x0700;
constexpr uint16_t kPageZero = 0x0000;  // BH

// Keyboard BIOS requests.
constexpr uint16_t kReadKey = 0x0000;
constexpr uint16_t kKeyReady = 0x0100;

// System BIOS wait and DOS requests.
constexpr uint16_t kWait = 0x8600;
constexpr uint16_t kDirectOutput = 0x0600;
constexpr uint16_t kReleaseTimeSlice = 0x1680;  // INT 2Fh
constexpr uint16_t kTerminate = 0x4C00;
constexpr uint8_t kBell = 7;

uint8_t startupAttribute;

// The command tail in the PSP: its length at 80h, the text after it.
extern "C" const uint8_t __psp[256];
constexpr uint16_t kTailLength = 0x80;
constexpr uint16_t kTailText = 0x81;
constexpr uint8_t kTailMax = 127;

uint16_t Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    BiosRegisters r = {ax, bx, cx, dx};
    x86::Interrupt(0x10, r);
    return r.ax;
}

uint16_t Position(uint8_t column, uint8_t row) {
    return static_cast<uint16_t>(((row - 1) << 8) | (column - 1));
}

// Walks the blank-separated words of the command tail (CR or a control
// character also ends a word): with index 0 it counts them, else it copies
// word `index` (1-based) to out and returns its length, 0 when there is none.
uint8_t WalkCommandTail(uint8_t index, uint8_t* out) {
    const uint8_t length = __psp[kTailLength] > kTailMax ? kTailMax : __psp[kTailLength];
    const uint8_t* at = __psp + kTailText;
    const uint8_t* const end = at + length;
    uint8_t count = 0;
    for (;;) {
        while (at < end && *at <= ' ' && *at != '\r') ++at;
        if (at >= end || *at == '\r') return index == 0 ? count : 0;
        ++count;
        uint8_t n = 0;
        for (; at < end && *at > ' '; ++at, ++n)
            if (count == index) out[n] = *at;
        if (count == index) return n;
    }
}

[[noreturn]] void Terminate(uint8_t exitCode) {
    BiosRegisters r = {static_cast<uint16_t>(kTerminate | exitCode), 0, 0, 0};
    x86::Interrupt(0x21, r);
    __builtin_unreachable();
}

}  // namespace

// ---- Video memory and hardware ----------------------------------------------

void StoreCell(uint16_t segment, uint16_t offset, uint16_t cell) {
    HideMouse();
    x86::LoadFs(segment);
    x86::StoreToFs<uint16_t>(offset, cell);
}

void StoreCells(uint16_t segment, uint16_t offset, uint8_t attribute, const uint8_t* chars, uint8_t count) {
    HideMouse();
    x86::LoadFs(segment);
    const uint16_t high = static_cast<uint16_t>(attribute << 8);
    for (uint8_t i = 0; i < count; ++i) {
        x86::StoreToFs<uint16_t>(offset, static_cast<uint16_t>(high | chars[i]));
        offset = static_cast<uint16_t>(offset + 2);
    }
}

uint8_t ReadPort(uint16_t port) { return x86::InByte(port); }
void WritePort(uint16_t port, uint8_t value) { x86::OutByte(port, value); }
void DisableInterrupts() { x86::DisableInterrupts(); }
void EnableInterrupts() { x86::EnableInterrupts(); }
void CallVideoBios(BiosRegisters& regs) { x86::Interrupt(0x10, regs); }
void CallPrinterBios(BiosRegisters& regs) { x86::Interrupt(0x17, regs); }

// ---- Console primitives ---------------------------------------------------------

void SetVideoMode80x25() {
    Video(BiosVideoMode() == kMonoTextMode ? kSetMode | kMonoTextMode : kSetMode | kColourTextMode);
}

void ScrollRect(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, int8_t rows, uint8_t attribute) {
    HideMouse();
    const uint16_t request = rows < 0 ? kScrollDown : kScrollUp;
    const uint8_t count = static_cast<uint8_t>(rows < 0 ? -rows : rows);
    Video(static_cast<uint16_t>(request | count), static_cast<uint16_t>(attribute << 8), Position(left, top),
          Position(right, bottom));
}

void SetCursorPosition(uint8_t column, uint8_t row) { Video(kSetCursor, kPageZero, 0, Position(column, row)); }

uint8_t StartupAttribute() { return startupAttribute; }

void RingBell() {
    BiosRegisters r = {kDirectOutput, 0, 0, kBell};
    x86::Interrupt(0x21, r);
}

namespace {

// Inline where they are used: a build without a mouse uses each once.
[[gnu::always_inline]] inline void ReleaseTimeSlice() {
    BiosRegisters idle = {kReleaseTimeSlice, 0, 0, 0};
    x86::Interrupt(0x2F, idle);
}

[[gnu::always_inline]] inline bool KeyReady() {
    BiosRegisters r = {kKeyReady, 0, 0, 0};
    return !(x86::Interrupt(0x16, r) & x86::kZeroFlag);
}

}  // namespace

// A polling wait gives the rest of its time slice to a multitasker (a
// Windows or OS/2 DOS box); plain DOS leaves the request unanswered. A
// click waits as a key does.
bool PollKey(bool polling) {
    if (TakeBreak()) HandleBreak();
    ShowMouse();
    if (polling) ReleaseTimeSlice();
    const bool ready = KeyReady() || MouseClickWaiting();
    if (TakeBreak()) HandleBreak();
    return ready;
}

// After Ctrl-Break the BIOS hands over a zero word; the flag says what it was.
// With a mouse the read waits by testing, so that a click can end it too.
uint16_t WaitKey() {
    if (TakeBreak()) HandleBreak();
    ShowMouse();
    while (MousePresent()) {
        if (TakeMouseClick() != 0) return static_cast<uint16_t>(kPointerScanCode << 8);
        ReleaseTimeSlice();
        const bool ready = KeyReady();
        if (TakeBreak()) HandleBreak();
        if (ready) break;
    }
    BiosRegisters r = {kReadKey, 0, 0, 0};
    x86::Interrupt(0x16, r);
    if (TakeBreak()) HandleBreak();
    return r.ax;
}

void PauseMs(uint16_t milliseconds) {
    if (milliseconds == 0) return;
    const uint32_t microseconds = static_cast<uint32_t>(milliseconds) * 1000;
    BiosRegisters r = {kWait, 0, static_cast<uint16_t>(microseconds >> 16), static_cast<uint16_t>(microseconds)};
    if (!(x86::Interrupt(0x15, r) & x86::kCarryFlag)) return;
    tick_wait::WaitTicks(milliseconds, BiosTickCount);
}

// ---- Command line and program end ---------------------------------------------------

uint8_t ParamCount() { return WalkCommandTail(0, nullptr); }
uint8_t ParamText(uint8_t index, uint8_t* out) { return index == 0 ? 0 : WalkCommandTail(index, out); }

void EndProgram(uint8_t exitCode) {
    StopMouse();
    RestoreBreakHooks();
    Terminate(exitCode);
}

// The attribute is read before anything is drawn, and the hooks go in
// before the first key can be read.
extern "C" [[noreturn]] void DosMain() {
    startupAttribute = static_cast<uint8_t>(HighByte(Video(kReadCell, kPageZero)) & 0x7F);
    InstallBreakHooks();
    StartReader();
}
