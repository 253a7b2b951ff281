// The start of every .COM built here, before any C++ runs: the 386 test, the
// memory test, the stack at the end of the image, .bss zeroed, constructors
// run, then DosMain.
#include "platform/dos/startup.h"

// DOS enters at 100h with CS = DS = ES = SS = the PSP.
asm(DOS_ENTRY
    // PSP:2 is the first paragraph above the memory DOS gave us.
    "    movw 2, %ax\n"
    "    movw %cs, %bx\n"
    "    sub %bx, %ax\n"
    "    cmp $__image_paragraphs, %ax\n"
    "    jb .Lnomemory\n"
    "\n"
    "    movl $__stack_top, %esp\n"
    DOS_RUN_PROGRAM
    "\n"
    ".Lno386:\n"
    "    movw $.Lno386text, %dx\n"
    "    jmp .Lrefuse\n"
    ".Lnomemory:\n"
    "    movw $.Lnomemorytext, %dx\n"
    DOS_REFUSE
    "\n"
    DOS_NO_386_TEXT
    ".Lnomemorytext:\n"
    "    .ascii \"Not enough memory.\\r\\n$\"\n"
    "\n"
    "    .code16gcc\n"
    "    .text\n");
