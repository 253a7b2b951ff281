// The pieces of assembly both start-ups share (startup.cpp for a .COM,
// exe_startup.cpp for an .EXE), as text for their top-level asm blocks.
#pragma once

// DOS enters with CS = the program's segment and DS = ES = the PSP. The first
// part is plain 8086 code, so that an older CPU gets the message instead of a
// hang: an 8086 keeps FLAGS bits 12-15 set, a 286 in real mode keeps them
// clear, a 386 lets bits 12-14 change. The flags are put back as they were.
// The entry, _start, at the head of .startup: jumps to .Lno386 on a CPU
// before the 386, else goes on with the direction flag clear.
#define DOS_ENTRY \
    ".section .startup, \"ax\", @progbits\n" \
    "    .code16\n"             \
    "    .globl _start\n"       \
    "_start:\n"                 \
    "    pushf\n"                \
    "    pushf\n"                \
    "    pop %ax\n"              \
    "    and $0x0fff, %ax\n"     \
    "    push %ax\n"             \
    "    popf\n"                 \
    "    pushf\n"                \
    "    pop %ax\n"              \
    "    and $0xf000, %ax\n"     \
    "    cmp $0xf000, %ax\n"     \
    "    je .Lno386\n"           \
    "    or $0x7000, %ax\n"      \
    "    push %ax\n"             \
    "    popf\n"                 \
    "    pushf\n"                \
    "    pop %ax\n"              \
    "    popf\n"                 \
    "    test $0x7000, %ax\n"    \
    "    jz .Lno386\n"          \
    "    cld\n"

// With DS = ES = the program's segment and the stack set: .bss zeroed, the
// constructors run, then DosMain; the program ends with exit code 0 should
// DosMain return.
#define DOS_RUN_PROGRAM \
    "    xorl %ebp, %ebp\n"                   \
    "    movw $__bss_start, %di\n"            \
    "    movw $__bss_end, %cx\n"              \
    "    sub %di, %cx\n"                      \
    "    xor %al, %al\n"                      \
    "    rep stosb\n"                         \
    "\n"                                      \
    "    movl $__init_array_start, %esi\n"    \
    ".Lconstructors:\n"                       \
    "    cmpl $__init_array_end, %esi\n"      \
    "    jae .Lmain\n"                        \
    "    calll *(%esi)\n"                     \
    "    addl $4, %esi\n"                     \
    "    jmp .Lconstructors\n"                \
    ".Lmain:\n"                               \
    "    calll DosMain\n"                     \
    "    movw $0x4c00, %ax\n"                 \
    "    int $0x21\n"

// Shows the $-terminated text at DS:DX and ends the program with exit code 1.
#define DOS_REFUSE \
    ".Lrefuse:\n"              \
    "    movb $0x09, %ah\n"    \
    "    int $0x21\n"          \
    "    movw $0x4c01, %ax\n"  \
    "    int $0x21\n"

#define DOS_NO_386_TEXT \
    ".Lno386text:\n" \
    "    .ascii \"Needs a 386 or later.\\r\\n$\"\n"
