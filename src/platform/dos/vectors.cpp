// The interrupt vector table and the reader's Ctrl-Break, Ctrl-C and
// critical-error hooks, with the vectors they replace.
#include "platform/dos/vectors.h"

#include "platform/dos/x86.h"

extern "C" {
volatile uint8_t dosBreakSeen;
extern VectorSwap dosBreakSwaps[3];  // below, with the hooks
}

// The hooks run on whatever stack was in use; they touch nothing but the
// flag (addressed through CS, since DS may be anyone's) and AL.
asm(R"(
    .text
    .code16
DosBreakHook:
    movb $1, %cs:dosBreakSeen
    iret
DosControlCHook:
    iret
DosCriticalErrorHook:
    movb $3, %al
    iret
    .code16gcc

    .data
    .globl dosBreakSwaps
dosBreakSwaps:
    .word 0x1b, DosBreakHook, 0
    .word 0x23, DosControlCHook, 0
    .word 0x24, DosCriticalErrorHook, 0
    .text
)");

namespace {
constexpr uint16_t kVectorTableSegment = 0;
constexpr uint8_t kBreakHooks = 3;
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

FarAddress GetVector(uint8_t vector) {
    x86::LoadFs(kVectorTableSegment);
    return x86::LoadFromFs<uint32_t>(static_cast<uint16_t>(vector * 4));
}

void SetVector(uint8_t vector, FarAddress pointer) {
    x86::LoadFs(kVectorTableSegment);
    x86::StoreToFs<uint32_t>(static_cast<uint16_t>(vector * 4), pointer);
}

void SwapVectors(VectorSwap* swaps, uint8_t count) {
    for (uint8_t i = 0; i < count; ++i) {
        const FarAddress old = GetVector(static_cast<uint8_t>(swaps[i].vector));
        SetVector(static_cast<uint8_t>(swaps[i].vector), swaps[i].pointer);
        swaps[i].pointer = old;
    }
}

void AddCodeSegment(VectorSwap* swaps, uint8_t count) {
    const FarAddress segment = static_cast<FarAddress>(x86::CodeSegment()) << 16;
    for (uint8_t i = 0; i < count; ++i) swaps[i].pointer = segment | static_cast<uint16_t>(swaps[i].pointer);
}

void InstallBreakHooks() {
    AddCodeSegment(dosBreakSwaps, kBreakHooks);
    SwapVectors(dosBreakSwaps, kBreakHooks);
}

void RestoreBreakHooks() { SwapVectors(dosBreakSwaps, kBreakHooks); }

bool TakeBreak() {
    if (!dosBreakSeen) return false;
    dosBreakSeen = 0;
    return true;
}
