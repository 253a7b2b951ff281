// The start of every .COM built here, before any C++ runs: the 386 test, the
// memory test, the stack at the end of the image, .bss zeroed, constructors
// run, then DosMain; and the memory functions the compiler calls.
#include <stddef.h>
#include <stdint.h>

// DOS enters at 100h with CS = DS = ES = SS = the PSP. The first part is
// plain 8086 code, so that an older CPU gets the message instead of a hang:
// an 8086 keeps FLAGS bits 12-15 set, a 286 in real mode keeps them clear,
// a 386 lets bits 12-14 change. The flags are put back as they were.
asm(R"(
    .section .startup, "ax", @progbits
    .code16
    .globl _start
_start:
    pushf
    pushf
    pop %ax
    and $0x0fff, %ax
    push %ax
    popf
    pushf
    pop %ax
    and $0xf000, %ax
    cmp $0xf000, %ax
    je .Lno386
    or $0x7000, %ax
    push %ax
    popf
    pushf
    pop %ax
    popf
    test $0x7000, %ax
    jz .Lno386
    cld

    # PSP:2 is the first paragraph above the memory DOS gave us.
    movw 2, %ax
    movw %cs, %bx
    sub %bx, %ax
    cmp $__image_paragraphs, %ax
    jb .Lnomemory

    movl $__stack_top, %esp
    xorl %ebp, %ebp
    movw $__bss_start, %di
    movw $__bss_end, %cx
    sub %di, %cx
    xor %al, %al
    rep stosb

    movl $__init_array_start, %esi
.Lconstructors:
    cmpl $__init_array_end, %esi
    jae .Lmain
    calll *(%esi)
    addl $4, %esi
    jmp .Lconstructors
.Lmain:
    calll DosMain
    movw $0x4c00, %ax
    int $0x21

.Lno386:
    movw $.Lno386text, %dx
    jmp .Lrefuse
.Lnomemory:
    movw $.Lnomemorytext, %dx
.Lrefuse:
    movb $0x09, %ah
    int $0x21
    movw $0x4c01, %ax
    int $0x21

.Lno386text:
    .ascii "Needs a 386 or later.\r\n$"
.Lnomemorytext:
    .ascii "Not enough memory.\r\n$"

    .code16gcc
    .text
)");

// The compiler calls these for copies and fills of records; ES is DS here.
extern "C" void* memcpy(void* to, const void* from, size_t count) {
    void* dst = to;
    asm volatile("rep movsb" : "+D"(dst), "+S"(from), "+c"(count) : : "memory");
    return to;
}

extern "C" void* memset(void* to, int value, size_t count) {
    void* dst = to;
    asm volatile("rep stosb" : "+D"(dst), "+c"(count) : "a"(value) : "memory");
    return to;
}

// Built without loop-pattern rewriting: the loop below would become a call
// of memmove itself.
extern "C" __attribute__((optimize("no-tree-loop-distribute-patterns"))) void* memmove(void* to, const void* from, size_t count) {
    uint8_t* dst = static_cast<uint8_t*>(to);
    const uint8_t* src = static_cast<const uint8_t*>(from);
    if (dst <= src || dst >= src + count) return memcpy(to, from, count);
    // An overlap with the destination above: copy from the end down.
    while (count > 0) {
        --count;
        dst[count] = src[count];
    }
    return to;
}
