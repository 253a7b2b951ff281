// The port primitives in the browser: a VGA, the hosted display, kept in
// WebAssembly memory for the page script to draw, and the keyboard, the
// clock, files, the printer and program end handed to the script's imports.
#include <stddef.h>

#include "platform/hosted/display.h"
#include "platform/platform.h"

#define WEB_IMPORT(name) __attribute__((import_module("env"), import_name(#name)))
#define WEB_EXPORT(name) __attribute__((export_name(#name)))

// The script's side. The three marked "suspends" return only after the
// browser has run (the build lists exactly these for the stack switcher).
extern "C" {
// A key is the PC's (scan code high, character low), a click's cell above it.
WEB_IMPORT(wait_key) uint32_t JsWaitKey();         // suspends until a key; 0 is Ctrl-Break
WEB_IMPORT(idle_wait) void JsIdleWait();           // suspends until a key or a short timeout
WEB_IMPORT(pause) void JsPause(uint32_t ms);       // suspends for ms
WEB_IMPORT(busy_ms) uint32_t JsBusyMs();           // ms since the program last came back from a wait
WEB_IMPORT(next_key) uint32_t JsNextKey();         // the waiting key, not taken; 0xFFFFFFFF: none
WEB_IMPORT(take_key) void JsTakeKey();
WEB_IMPORT(bell) void JsBell();
WEB_IMPORT(end) void JsEnd(uint32_t exitCode);     // never comes back
// Files: a handle, or the DOS error code as a negative number.
WEB_IMPORT(file_open) int32_t JsFileOpen(const char* name, uint32_t forWriting);
WEB_IMPORT(file_write) uint32_t JsFileWrite(uint32_t handle, const uint8_t* bytes, uint32_t count);
WEB_IMPORT(file_close) uint32_t JsFileClose(uint32_t handle);
WEB_IMPORT(file_is_device) uint32_t JsFileIsDevice(uint32_t handle);
}

namespace {

constexpr uint32_t kNoKey = 0xFFFFFFFFu;
constexpr uint16_t kBreakKey = 0;
constexpr uint8_t kPrinterReady = 0x90;

// The script reads the screen in place: the page, then blink, the cursor's
// start and end lines, its column and row.
static_assert(offsetof(hosted::Screen, blink) == kPageBytes && offsetof(hosted::Screen, cursorRow) == kPageBytes + 4,
              "the layout reader.js reads");

// The command line the script fills in before the start: the page's one
// parameter (from the address) or none.
struct CommandLine {
    uint8_t count;
    uint8_t length;
    uint8_t text[255];
};

// The stack switcher's save area: two pointers, then room for the frames of
// the deepest wait (a few hundred bytes suffice; the rest is margin).
struct AsyncData {
    uint32_t start;
    uint32_t end;
    uint8_t frames[8192];
};

hosted::TextDisplay display;  // a VGA as it starts, made by the script's call of the constructors

// What changed on the screen since the script last drew it: the full-width
// scrolls, in order, for the script to move its pixels and text rows as the
// page's moved; lost: too many, or the page blanked (the script compares
// every cell then, as it always does).
struct ScrollRecord {
    uint8_t top;
    uint8_t bottom;
    uint8_t up;
};
struct Changes {
    uint8_t count;
    uint8_t lost;
    ScrollRecord scrolls[hosted::TextDisplay::kMaxScrolls];
};
static_assert(sizeof(ScrollRecord) == 3, "the layout reader.js reads");

Changes changes;
CommandLine commandLine;
AsyncData asyncData;
// A polling wait yields to the browser after this many empty tests in a row
// (a print job's tests between characters without output come in short runs).
constexpr uint32_t kTestsBeforeWaiting = 1000;
// However the tests come, the browser gets a turn this often.
constexpr uint32_t kTestsBetweenClockLooks = 256;
constexpr uint32_t kLongestBusyMs = 200;
uint32_t testsInARow;
uint32_t testsSinceClockLook;
uint16_t pointerCell;  // of the key WaitKey gave last

}  // namespace

// ---- What the script calls ---------------------------------------------------

extern "C" {
WEB_EXPORT(docreader_display) hosted::Screen* WebDisplay() { return &display.screen; }
WEB_EXPORT(docreader_command_line) CommandLine* WebCommandLine() { return &commandLine; }
// The script sets the two pointers before each switch.
WEB_EXPORT(docreader_async_data) AsyncData* WebAsyncData() { return &asyncData; }
WEB_EXPORT(docreader_start) void WebStart() { StartReader(); }
WEB_EXPORT(docreader_take_changes) Changes* WebTakeChanges() {
    changes.lost = display.ScrollsLost() ? 1 : 0;
    changes.count = static_cast<uint8_t>(display.ScrollCount());
    for (uint8_t i = 0; i < changes.count; ++i) {
        const hosted::Scroll& scroll = display.ScrollAt(i);
        changes.scrolls[i] = ScrollRecord{scroll.top, scroll.bottom, static_cast<uint8_t>(scroll.up ? 1 : 0)};
    }
    display.TakeChanges();
    return &changes;
}
}

// ---- Video memory and hardware -----------------------------------------------
// What the display refuses changes nothing; a port it does not have reads FFh.

void StoreCell(uint16_t segment, uint16_t offset, uint16_t cell) { display.StoreCell(segment, offset, cell); }

void StoreCells(uint16_t segment, uint16_t offset, uint8_t attribute, const uint8_t* chars, uint8_t count) {
    display.StoreCells(segment, offset, attribute, chars, count);
}

uint8_t ReadPort(uint16_t port) {
    uint8_t value = 0;
    display.ReadPort(port, value);
    return value;
}

void WritePort(uint16_t port, uint8_t value) { display.WritePort(port, value); }

void DisableInterrupts() {}
void EnableInterrupts() {}

void CallVideoBios(BiosRegisters& regs) { display.CallVideoBios(regs); }

// The browser's print dialog can always take a job: LPT1 is ready.
void CallPrinterBios(BiosRegisters& regs) {
    if (HighByte(regs.ax) != 0x02 || regs.dx != 0) return;
    regs.ax = static_cast<uint16_t>(kPrinterReady << 8 | LowByte(regs.ax));
}

// ---- Console primitives ------------------------------------------------------

void SetVideoMode80x25() { display.SetVideoMode80x25(); }

void ScrollRect(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, int8_t rows, uint8_t attribute) {
    display.ScrollRect(left, top, right, bottom, rows, attribute);
}

void SetCursorPosition(uint8_t column, uint8_t row) { display.SetCursorPosition(column, row); }

uint8_t StartupAttribute() { return 0x07; }

void RingBell() { JsBell(); }

// In a polling wait the test yields to the browser now and then, until a key
// comes or a moment passes.
bool PollKey(bool polling) {
    testsInARow = polling ? testsInARow + 1 : 0;
    if (JsNextKey() == kNoKey && testsInARow >= kTestsBeforeWaiting) {
        testsInARow = 0;
        JsIdleWait();
    } else if (++testsSinceClockLook >= kTestsBetweenClockLooks) {
        testsSinceClockLook = 0;
        if (JsBusyMs() >= kLongestBusyMs) JsPause(0);
    }
    const uint32_t key = JsNextKey();
    if (key == kNoKey) return false;
    if (key == kBreakKey) {
        JsTakeKey();
        HandleBreak();
    }
    return true;
}

uint16_t WaitKey() {
    const uint32_t key = JsWaitKey();
    if (key == kBreakKey) HandleBreak();
    pointerCell = static_cast<uint16_t>(key >> 16);
    return static_cast<uint16_t>(key);
}

uint16_t PointerCell() { return pointerCell; }

void PauseMs(uint16_t milliseconds) { JsPause(milliseconds); }

// ---- Raw files ---------------------------------------------------------------

namespace {

uint16_t Opened(int32_t answer, uint16_t& handle) {
    if (answer < 0) return static_cast<uint16_t>(-answer);
    handle = static_cast<uint16_t>(answer);
    return 0;
}

}  // namespace

uint16_t RawOpen(const char* name, uint16_t& handle) {
    return Opened(JsFileOpen(name, 0), handle);
}

uint16_t RawCreate(const char* name, uint16_t& handle) {
    return Opened(JsFileOpen(name, 1), handle);
}

uint16_t RawWrite(uint16_t handle, const uint8_t* bytes, uint16_t count, uint16_t& written) {
    written = static_cast<uint16_t>(JsFileWrite(handle, bytes, count));
    return 0;
}

uint16_t RawClose(uint16_t handle) {
    return static_cast<uint16_t>(JsFileClose(handle));
}

bool RawIsDevice(uint16_t handle) { return JsFileIsDevice(handle) != 0; }

// ---- Command line, document and program end ---------------------------------

uint8_t ParamCount() { return commandLine.count; }

uint8_t ParamText(uint8_t index, uint8_t* out) {
    if (index != 1 || commandLine.count < 1) return 0;
    __builtin_memcpy(out, commandLine.text, commandLine.length);
    return commandLine.length;
}

void EndProgram(uint8_t exitCode) {
    JsEnd(exitCode);
    __builtin_unreachable();
}
