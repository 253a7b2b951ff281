// What dosrun's DOS driver needs below C++: running a child program with
// EXEC, and the hooks through which it watches and feeds the child: INT 16h
// and INT 33h (the mouse, which the driver stands in for) go to C++ handlers
// on the driver's own stack, INT 10h, 15h, 17h and 21h are only noted on
// their way to the old handler, and INT 2Fh AX=1680h (give up the time
// slice: the program is polling the keyboard) is answered.
#pragma once

#include <stdint.h>

#include "platform/dos/vectors.h"

// The EXEC parameter block (INT 21h AX=4B00h).
struct __attribute__((packed)) ExecParameters {
    uint16_t environment;  // 0: a copy of the driver's
    FarAddress commandTail;
    FarAddress firstFcb;
    FarAddress secondFcb;
};

// Runs the program at `path` (NUL-terminated) and returns when it has ended:
// 0, or DOS's error code when it could not be started. Every register and
// segment of the driver survives the child.
extern "C" uint16_t DosExec(const char* path, ExecParameters* parameters);

// The registers of the interrupted INT 16h or INT 33h call as the hook saved them.
struct __attribute__((packed)) KeyHookFrame {
    uint16_t gs, fs, es, ds;
    uint32_t edi, esi, ebp, esp, ebx, edx, ecx, eax;
};

// Set by the driver's handler before it returns: the zero flag the caller
// gets back (INT 16h AH=01h: set when no key waits).
extern "C" volatile uint8_t dosKeyHookZeroFlag;
// Set by every INT 10h, 15h, 17h and 21h while the hooks are in.
extern "C" volatile uint8_t dosOtherRequestSeen;
// Set by INT 2Fh AX=1680h, which the port makes just before a key test in a
// polling wait.
extern "C" volatile uint8_t dosPollingHint;

// The C++ side, defined by the driver: called for INT 16h AH = 00h, 01h,
// 10h and 11h while the hooks are in; it changes frame.eax and sets
// dosKeyHookZeroFlag.
extern "C" void DosKeyHookHandler(KeyHookFrame* frame);
// Called for every INT 33h request while the hooks are in; it answers in
// the frame's registers. No request reaches a mouse driver of the machine.
extern "C" void DosMouseHookHandler(KeyHookFrame* frame);

// Puts the hooks in / takes them out again (once each).
void InstallDriverHooks();
void RemoveDriverHooks();

// Raises INT 1Bh as the BIOS does on Ctrl-Break.
void RaiseBreak();
