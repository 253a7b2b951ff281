// The interrupt vector table and the reader's Ctrl-Break, Ctrl-C and
// critical-error hooks, with the vectors they replace.
#include "platform/dos/vectors.h"

#include "platform/dos/x86.h"

extern "C" {
volatile uint8_t dosBreakSeen;
void DosBreakHook();
void DosControlCHook();
void DosCriticalErrorHook();
}

// The hooks run on whatever stack was in use; they touch nothing but the
// flag (addressed through CS, since DS may be anyone's) and AL.
asm(R"(
    .text
    .code16
    .globl DosBreakHook, DosControlCHook, DosCriticalErrorHook
DosBreakHook:
    movb $1, %cs:dosBreakSeen
    iret
DosControlCHook:
    iret
DosCriticalErrorHook:
    movb $3, %al
    iret
    .code16gcc
)");

namespace {

constexpr uint16_t kVectorTableSegment = 0;
constexpr uint8_t kBreakVector = 0x1B;
constexpr uint8_t kControlCVector = 0x23;
constexpr uint8_t kCriticalErrorVector = 0x24;

constexpr uint8_t kHookCount = 3;
const uint8_t hookedVectors[kHookCount] = {kBreakVector, kControlCVector, kCriticalErrorVector};
void (*const hookHandlers[kHookCount])() = {DosBreakHook, DosControlCHook, DosCriticalErrorHook};
FarPointer savedVectors[kHookCount];

}  // namespace

uint16_t x86::Interrupt(uint8_t vector, BiosRegisters& r) {
    uint16_t flags;
    uint32_t slot = static_cast<uint32_t>(vector) * 4;  // SI may come back changed
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "pushw $0\n\t"
        "popw %%fs\n\t"
        "pushfw\n\t"
        "cli\n\t"
        "lcallw *%%fs:(%%esi)\n\t"
        "popw %%es\n\t"
        "popw %%ds\n\t"
        "popl %%ebp\n\t"
        "pushfw\n\t"
        "popw %[flags]"
        : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(slot), [flags] "=m"(flags)
        :
        : "edi", "memory", "cc");
    return flags;
}

FarPointer GetVector(uint8_t vector) {
    x86::LoadGs(kVectorTableSegment);
    const uint16_t at = static_cast<uint16_t>(vector * 4);
    return {x86::LoadGsWord(at), x86::LoadGsWord(static_cast<uint16_t>(at + 2))};
}

void SetVector(uint8_t vector, FarPointer handler) {
    const uint16_t at = static_cast<uint16_t>(vector * 4);
    x86::DisableInterrupts();
    x86::LoadFs(kVectorTableSegment);
    x86::StoreFsWord(at, handler.offset);
    x86::StoreFsWord(static_cast<uint16_t>(at + 2), handler.segment);
    x86::EnableInterrupts();
}

void HookVectors(const uint8_t* vectors, void (*const* handlers)(), FarPointer* saved, uint8_t count) {
    const uint16_t segment = x86::CodeSegment();
    for (uint8_t i = 0; i < count; ++i) {
        saved[i] = GetVector(vectors[i]);
        SetVector(vectors[i], {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handlers[i])), segment});
    }
}

void RestoreVectors(const uint8_t* vectors, const FarPointer* saved, uint8_t count) {
    for (uint8_t i = 0; i < count; ++i) SetVector(vectors[i], saved[i]);
}

void InstallBreakHooks() { HookVectors(hookedVectors, hookHandlers, savedVectors, kHookCount); }
void RestoreBreakHooks() { RestoreVectors(hookedVectors, savedVectors, kHookCount); }

bool TakeBreak() {
    if (!dosBreakSeen) return false;
    dosBreakSeen = 0;
    return true;
}
