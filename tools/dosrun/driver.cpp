// dosrun's DOS side, KEYFEED.COM: runs the program under test with EXEC and
// the command tail of a key file, types that file's keys into it through
// INT 16h by the simulated PC's rules, and its clicks through a mouse at
// INT 33h, and writes its final screen and how it ended to a screen file
// (feed_files.h has both formats).
#include "feed_files.h"
#include "platform/platform.h"
#include "platform/dos/bios_data.h"
#include "platform/dos/exec.h"
#include "platform/dos/x86.h"

namespace {

using feed::kClick;
using feed::kCtrlBreak;
using feed::kExtended;
using feed::kPageBytes;
using feed::kTypedAhead;

struct ScriptKey {
    uint8_t flags;
    uint8_t code;
    uint8_t column, row;  // a click's cell
};
static_assert(sizeof(ScriptKey) == feed::kKeyBytes, "the key file's entries");

// The keyboard as the simulated PC keeps it: the script, the one key typed
// and not yet read, a Ctrl-Break to deliver, and whether the last request
// was a key test with nothing else between.
ScriptKey script[feed::kMaxKeys];
uint16_t keyCount, nextKey;
bool keyWaiting;
uint16_t waitingKey;
bool breakPending;
bool lastWasKeyTest;
bool finished;  // keys ran out at an idle moment: the screen is taken

// The mouse the driver stands in for: a two-button driver whose left button
// a script's click presses and lets go at its cell, the counts and places
// kept until the program asks (INT 33h AX=5 and 6), as a driver keeps them.
// It draws no pointer: the screen stays the program's.
struct Button {
    uint16_t count;  // since the program last asked
    uint16_t x, y;   // of the latest, in the driver's 8 units a cell
};
Button presses, releases;
constexpr uint16_t kCellUnits = 8;
uint8_t screen[feed::kScreenFileBytes];

extern "C" const uint8_t __psp[256];
extern "C" const char __image_paragraphs[];
constexpr uint16_t kTailLength = 0x80, kTailText = 0x81;
constexpr uint16_t kFirstFcb = 0x5C, kSecondFcb = 0x6C;

char keyFile[128], screenFile[128], program[128];
uint8_t childTail[1 + feed::kMaxTail + 1];  // length, text, CR
ExecParameters execParameters;

void TypeNextKey() {
    const ScriptKey& key = script[nextKey++];
    if (key.flags & kCtrlBreak) {
        breakPending = true;
        return;
    }
    if (key.flags & kClick) {
        const uint16_t x = static_cast<uint16_t>((key.column - 1) * kCellUnits);
        const uint16_t y = static_cast<uint16_t>((key.row - 1) * kCellUnits);
        presses = {static_cast<uint16_t>(presses.count + 1), x, y};
        releases = {static_cast<uint16_t>(releases.count + 1), x, y};
        return;
    }
    keyWaiting = true;
    waitingKey = (key.flags & kExtended) ? static_cast<uint16_t>(key.code << 8) : key.code;
}

void TakeScreen() {
    x86::LoadFs(BiosCrtcPort() == kMonoCrtcPort ? 0xB000 : 0xB800);
    for (uint16_t at = 0; at < kPageBytes; at += 2) {
        const uint16_t cell = x86::LoadFromFs<uint16_t>(at);
        screen[at] = LowByte(cell);
        screen[at + 1] = HighByte(cell);
    }
}

// The program waits for a key: type the next one, or take the final screen.
void IdleMoment() {
    if (nextKey < keyCount) {
        TypeNextKey();
        return;
    }
    TakeScreen();
    finished = true;
}

// Ctrl-Break as the BIOS delivers it: INT 1Bh, then a zero word in the buffer.
// After the final screen every request gets it, so the program leaves
// through its own exit.
bool DeliverBreakIfDue(KeyHookFrame* frame) {
    if (!breakPending && !finished) return false;
    breakPending = false;
    RaiseBreak();
    frame->eax &= 0xFFFF0000u;
    dosKeyHookZeroFlag = 0;
    return true;
}

}  // namespace

extern "C" void DosKeyHookHandler(KeyHookFrame* frame) {
    const uint8_t function = HighByte(static_cast<uint16_t>(frame->eax));
    const bool read = function == 0x00 || function == 0x10;
    // A polling wait as the run time sees it, with no other request since
    // the last key test, is an idle moment, as on the simulated PC.
    const bool polling = dosPollingHint && lastWasKeyTest && !dosOtherRequestSeen;
    lastWasKeyTest = false;
    dosOtherRequestSeen = 0;
    dosPollingHint = 0;
    if (DeliverBreakIfDue(frame)) return;
    if (!keyWaiting && (read || polling)) {
        IdleMoment();
        if (DeliverBreakIfDue(frame)) return;
    }
    if (read) {
        frame->eax = (frame->eax & 0xFFFF0000u) | waitingKey;
        keyWaiting = false;
        // Once a key is read, a key typed ahead after it is waiting.
        if (nextKey < keyCount && (script[nextKey].flags & kTypedAhead)) TypeNextKey();
        return;
    }
    lastWasKeyTest = !keyWaiting;
    dosKeyHookZeroFlag = keyWaiting ? 0 : 1;
    if (keyWaiting) frame->eax = (frame->eax & 0xFFFF0000u) | waitingKey;
}

namespace {

// A 16-bit register of the frame, its upper half kept.
uint32_t WithWord(uint32_t reg, uint16_t value) { return (reg & 0xFFFF0000u) | value; }

// What a button's request answers: the buttons down (none: a click is over
// by the time it is asked about), the count and place, and the count starts again.
void AnswerButton(KeyHookFrame* frame, Button& button) {
    frame->eax = WithWord(frame->eax, 0);
    if (static_cast<uint16_t>(frame->ebx) != 0) {  // the right button is never used
        frame->ebx = WithWord(frame->ebx, 0);
        return;
    }
    frame->ebx = WithWord(frame->ebx, button.count);
    frame->ecx = WithWord(frame->ecx, button.x);
    frame->edx = WithWord(frame->edx, button.y);
    button.count = 0;
}

}  // namespace

// Reset (AX=0) finds the mouse, and keeps a click typed ahead of it (as the
// simulated PC keeps a key typed ahead of the program); show, hide and the
// cursor's shape change nothing here; AX=5 and 6 tell the left button's
// presses and releases, and once a click's release has been told a key
// typed ahead after it is waiting. Nothing else is answered.
extern "C" void DosMouseHookHandler(KeyHookFrame* frame) {
    switch (static_cast<uint16_t>(frame->eax)) {
    case 0x0000:
        frame->eax = WithWord(frame->eax, 0xFFFF);
        frame->ebx = WithWord(frame->ebx, 2);
        return;
    case 0x0005: return AnswerButton(frame, presses);
    case 0x0006: {
        const bool click = releases.count != 0 && static_cast<uint16_t>(frame->ebx) == 0;
        AnswerButton(frame, releases);
        if (click && nextKey < keyCount && (script[nextKey].flags & kTypedAhead)) TypeNextKey();
        return;
    }
    default: return;
    }
}

namespace {

// The next blank-separated word of the driver's command tail, from `at`.
bool NextWord(uint8_t& at, uint8_t length, char* out) {
    const uint8_t* tail = __psp + kTailText;
    while (at < length && tail[at] == ' ') ++at;
    uint8_t n = 0;
    while (at < length && tail[at] != ' ' && tail[at] != '\r' && n < 127) out[n++] = static_cast<char>(tail[at++]);
    out[n] = 0;
    return n > 0;
}

uint16_t Dos(BiosRegisters& r) { return (x86::Interrupt(0x21, r) & x86::kCarryFlag) ? r.ax : 0; }
uint16_t Address(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

// Reads up to count bytes into `into`; false on a DOS error.
bool ReadBytes(uint16_t handle, void* into, uint16_t count, uint16_t& got) {
    BiosRegisters r = {0x3F00, handle, count, Address(into)};
    got = 0;
    if (Dos(r) != 0) return false;
    got = r.ax;
    return true;
}

// The key file: the child's command tail, then the keys.
bool ReadKeyFile() {
    uint16_t handle = 0, got = 0, keyBytes = 0;
    if (RawOpen(keyFile, handle) != 0) return false;
    const bool read = ReadBytes(handle, childTail, 1, got) && got == 1 && childTail[0] <= feed::kMaxTail &&
                      ReadBytes(handle, childTail + 1, childTail[0], got) && got == childTail[0] &&
                      ReadBytes(handle, script, sizeof script, keyBytes);
    RawClose(handle);
    if (!read) return false;
    childTail[1 + childTail[0]] = '\r';
    keyCount = static_cast<uint16_t>(keyBytes / feed::kKeyBytes);
    return true;
}

// The vectors a program may hook and must give back before it ends (DOS
// itself puts back 22h to 24h), and those the driver hooks for the run.
const uint8_t watchedVectors[] = {0x08, 0x09, 0x1B, 0x1C, 0x23, 0x24};
constexpr uint8_t kWatchedCount = sizeof watchedVectors;
FarAddress watchedBefore[kWatchedCount];
const uint8_t driverVectors[] = {0x10, 0x15, 0x16, 0x17, 0x21, 0x2F, 0x33};
FarAddress driverHooked[sizeof driverVectors];

void SaveVectors(const uint8_t* vectors, FarAddress* saved, uint8_t count) {
    for (uint8_t i = 0; i < count; ++i) saved[i] = GetVector(vectors[i]);
}

void RestoreVectors(const uint8_t* vectors, const FarAddress* saved, uint8_t count) {
    for (uint8_t i = 0; i < count; ++i) SetVector(vectors[i], saved[i]);
}

// The first vector that no longer holds what was saved, or 0.
uint8_t ChangedVector(const uint8_t* vectors, const FarAddress* saved, uint8_t count) {
    for (uint8_t i = 0; i < count; ++i)
        if (GetVector(vectors[i]) != saved[i]) return vectors[i];
    return 0;
}

void WriteScreen(uint8_t how, uint8_t code, uint8_t changedVector) {
    screen[feed::kEndAt] = how;
    screen[feed::kCodeAt] = code;
    screen[feed::kVectorAt] = changedVector;
    uint16_t handle = 0, written = 0;
    if (RawCreate(screenFile, handle) != 0) return;
    RawWrite(handle, screen, sizeof screen, written);
    RawClose(handle);
}

[[noreturn]] void Leave(uint8_t code) {
    BiosRegisters r = {static_cast<uint16_t>(0x4C00 | code), 0, 0, 0};
    x86::Interrupt(0x21, r);
    __builtin_unreachable();
}

}  // namespace

extern "C" [[noreturn]] void DosMain() {
    const uint8_t length = __psp[kTailLength] > feed::kMaxTail ? feed::kMaxTail : __psp[kTailLength];
    uint8_t at = 0;
    if (!NextWord(at, length, keyFile) || !NextWord(at, length, screenFile) || !NextWord(at, length, program))
        Leave(2);
    if (!ReadKeyFile()) Leave(3);

    // EXEC needs the memory above the driver: keep only what it uses.
    const uint16_t segment = x86::CodeSegment();
    BiosRegisters shrink = {0x4A00, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__image_paragraphs)), 0, 0};
    if (Dos(shrink) != 0) Leave(4);

    const FarAddress here = static_cast<FarAddress>(segment) << 16;
    execParameters = {0, here | Address(childTail), here | kFirstFcb, here | kSecondFcb};
    if (keyCount > 0 && (script[0].flags & kTypedAhead)) TypeNextKey();
    SaveVectors(watchedVectors, watchedBefore, kWatchedCount);
    InstallDriverHooks();
    SaveVectors(driverVectors, driverHooked, sizeof driverVectors);
    const uint16_t error = DosExec(program, &execParameters);
    uint8_t changed = ChangedVector(driverVectors, driverHooked, sizeof driverVectors);
    RemoveDriverHooks();
    if (changed == 0) changed = ChangedVector(watchedVectors, watchedBefore, kWatchedCount);
    RestoreVectors(watchedVectors, watchedBefore, kWatchedCount);
    if (error != 0) {
        WriteScreen(feed::kNotStarted, static_cast<uint8_t>(error), 0);
        Leave(1);
    }
    BiosRegisters ended = {0x4D00, 0, 0, 0};
    x86::Interrupt(0x21, ended);
    if (!finished) TakeScreen();
    WriteScreen(finished ? feed::kWaiting : feed::kExited, LowByte(ended.ax), changed);
    Leave(0);
}
