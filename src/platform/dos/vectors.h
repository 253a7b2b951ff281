// Interrupt vectors in the table at 0000:0000, one software interrupt routine
// for all of them, and the hooks the reader keeps while it runs.
#pragma once

#include <stdint.h>

// A far pointer as the vector table holds it: offset low, segment high.
using FarAddress = uint32_t;

// A vector and the far pointer to exchange with it.
struct __attribute__((packed)) VectorSwap {
    uint16_t vector;
    FarAddress pointer;
};

// Exchanges each vector with its pointer, each in one 32-bit store, so no
// interrupt finds half a vector. Once puts handlers in (the old vectors come
// back in their place), once more puts the old vectors back.
void SwapVectors(VectorSwap* swaps, uint8_t count);
FarAddress GetVector(uint8_t vector);
void SetVector(uint8_t vector, FarAddress pointer);
// Makes each swap's pointer (an offset in this program) a far pointer.
void AddCodeSegment(VectorSwap* swaps, uint8_t count);

// Ctrl-Break (INT 1Bh) only sets a flag, DOS's Ctrl-C check (INT 23h) is
// ignored, and a critical error (INT 24h) fails the DOS call instead of
// asking the user. RestoreBreakHooks puts the old vectors back; both are
// called once.
void InstallBreakHooks();
void RestoreBreakHooks();
// True once after each Ctrl-Break.
bool TakeBreak();
