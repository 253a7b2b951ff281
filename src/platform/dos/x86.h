// The x86 instructions the DOS port needs, one per inline function: the
// interrupt flag, I/O ports, far memory through FS (the compiler never uses
// it), and software interrupts with one register block.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

namespace x86 {

inline void DisableInterrupts() { asm volatile("cli" ::: "memory"); }
inline void EnableInterrupts() { asm volatile("sti" ::: "memory"); }

inline uint8_t InByte(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

inline void OutByte(uint16_t port, uint8_t value) {
    asm volatile("outb %b0, %w1" ::"a"(value), "Nd"(port));
}

// FS holds the segment of the far memory in use (video, the vector table,
// the BIOS data area) and is loaded before every use: the compiler never
// touches it, and the software interrupt routine loses it. GS is loaded only
// by the start-up of a program that keeps its document block there.
// Offsets are 16-bit values widened to the 32-bit addresses the -m16 code forms.
inline void LoadFs(uint16_t segment) { asm volatile("movw %w0, %%fs" ::"rm"(segment)); }

// One mov between a register and far memory, sized by the value's type: a
// word or doubleword store, a byte, word or doubleword load. A 32-bit load is
// one instruction, so a timer tick cannot split it.
template <typename T> inline void StoreToFs(uint16_t offset, T value) {
    asm volatile("mov %1, %%fs:(%k0)" ::"r"(static_cast<uint32_t>(offset)), "r"(value) : "memory");
}

template <typename T> inline T LoadFromFs(uint16_t offset) {
    T value;
    asm volatile("mov %%fs:(%k1), %0" : "=r"(value) : "r"(static_cast<uint32_t>(offset)) : "memory");
    return value;
}

// The block of a large reader, in GS from start-up to the end: constant, so
// loads of it may be merged or moved like loads of any constant.
inline uint8_t LoadGsByte(uint16_t offset) {
    uint8_t value;
    asm("movb %%gs:(%k1), %b0" : "=q"(value) : "r"(static_cast<uint32_t>(offset)));
    return value;
}

inline uint16_t CodeSegment() {
    uint16_t segment;
    asm("movw %%cs, %w0" : "=r"(segment));
    return segment;
}

constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kZeroFlag = 0x0040;

// One software interrupt through the vector table, with AX, BX, CX and DX in
// and out; returns FLAGS as the handler left them. The handler sees the frame
// an INT instruction makes (FLAGS, CS, IP; interrupts off), so one routine
// serves every vector. DS, ES and EBP are kept for the compiler's sake (some
// BIOSes lose BP in a scroll); SI, DI and FS count as lost.
uint16_t Interrupt(uint8_t vector, BiosRegisters& r);

}  // namespace x86
