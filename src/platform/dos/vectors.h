// Interrupt vectors: reading and setting them in the table at 0000:0000,
// and the hooks the reader keeps while it runs.
#pragma once

#include <stdint.h>

struct FarPointer {
    uint16_t offset;
    uint16_t segment;
};

FarPointer GetVector(uint8_t vector);
// The two words change with interrupts off, so no interrupt finds half a vector.
void SetVector(uint8_t vector, FarPointer handler);

// Points each vector at its handler in this program, keeping the old ones in
// saved[]; RestoreVectors puts them back.
void HookVectors(const uint8_t* vectors, void (*const* handlers)(), FarPointer* saved, uint8_t count);
void RestoreVectors(const uint8_t* vectors, const FarPointer* saved, uint8_t count);

// Ctrl-Break (INT 1Bh) only sets a flag, DOS's Ctrl-C check (INT 23h) is
// ignored, and a critical error (INT 24h) fails the DOS call instead of
// asking the user. RestoreBreakHooks puts the old vectors back; both are
// called once.
void InstallBreakHooks();
void RestoreBreakHooks();
// True once after each Ctrl-Break.
bool TakeBreak();
