// The start of an .EXE laid out by exe.ld, before any C++ runs: the 386
// test, the PSP copied to the first 256 bytes of the program's segment (so
// the command tail stands where a .COM has it), DS, ES and the stack on that
// segment, GS on the document block for the whole run, .bss zeroed,
// constructors run, then DosMain. The memory functions are startup.cpp's.
#include "platform/dos/startup.h"

// DOS enters at CS:IP and SS:SP from the header with DS = ES = the PSP, and
// has given the program the memory the header asks for.
asm(DOS_ENTRY
    "    movw %cs, %ax\n"
    "    movw %ax, %es\n"
    "    xorw %si, %si\n"
    "    xorw %di, %di\n"
    "    movw $128, %cx\n"
    "    rep movsw\n"
    "    movw %ax, %ds\n"
    "    movw %ax, %ss\n"
    "    movl $__stack_top, %esp\n"
    "    subw $__document_paragraphs, %ax\n"
    "    movw %ax, %gs\n"
    DOS_RUN_PROGRAM
    "\n"
    ".Lno386:\n"
    "    pushw %cs\n"
    "    popw %ds\n"
    "    movw $.Lno386text, %dx\n"
    DOS_REFUSE
    "\n"
    DOS_NO_386_TEXT
    "\n"
    "    .code16gcc\n"
    "    .text\n");
