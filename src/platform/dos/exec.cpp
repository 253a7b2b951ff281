// EXEC and the interrupt hooks of dosrun's DOS driver: the parts that
// cannot be C++ (stack switches, far jumps to the old handlers).
#include "platform/dos/exec.h"

#include "platform/dos/x86.h"

extern "C" {
volatile uint8_t dosKeyHookZeroFlag;
volatile uint8_t dosOtherRequestSeen;
volatile uint8_t dosPollingHint;
uint8_t dosKeyHookStack[2048];
// The hooks and, while they are in, the old handlers they chain to.
extern VectorSwap dosDriverSwaps[7];
}

// DosExec: DOS 2 loses every register across EXEC, SS:SP included, and the
// upper halves of the 32-bit ones are not DOS's to keep: all are saved here.
// DosKeyHook: the handler runs on its own stack with DS = ES = SS = CS, and
// the caller gets AX and ZF back (IF set again, the rest as the hook left it).
// DosMouseHook: the same for every INT 33h request, the caller getting the
// registers the handler set and its own flags.
asm(R"(
    .text
    .code16
    .globl DosExec

// The C++ handler with the interrupted call's registers as its frame, on
// the driver's stack with DS = ES = SS = CS; the registers as it left them.
.macro CallOnHookStack handler
    movw %ss, %cs:.Lhookss
    movl %esp, %cs:.Lhookesp
    pushw %cs
    popw %ss
    movl $dosKeyHookStack+2048, %esp
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    pushw %cs
    popw %ds
    pushw %cs
    popw %es
    cld
    movl %esp, %eax
    calll \handler
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    movw %cs:.Lhookss, %ss
    movl %cs:.Lhookesp, %esp
.endm

DosExec:
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    movw %ss, %cs:.Lexecss
    movl %esp, %cs:.Lexecesp
    movw %dx, %bx
    movw %ax, %dx
    pushw %ds
    popw %es
    movw $0x4b00, %ax
    int $0x21
    movw %cs:.Lexecss, %ss
    movl %cs:.Lexecesp, %esp
    jc 1f
    xorw %ax, %ax
1:  movw %ax, %cs:.Lexecresult
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    movzwl %cs:.Lexecresult, %eax
    retl

DosKeyHook:
    cmpb $0x00, %ah
    je 2f
    cmpb $0x01, %ah
    je 2f
    cmpb $0x10, %ah
    je 2f
    cmpb $0x11, %ah
    je 2f
    ljmp *%cs:dosDriverSwaps+2
2:  CallOnHookStack DosKeyHookHandler
    sti
    cmpb $1, %cs:dosKeyHookZeroFlag
    lret $2

DosMouseHook:
    CallOnHookStack DosMouseHookHandler
    iret

.macro OtherRequestHook name, swap
\name:
    movb $1, %cs:dosOtherRequestSeen
    ljmp *%cs:dosDriverSwaps+\swap
.endm
    OtherRequestHook DosVideoHook, 8
    OtherRequestHook DosWaitHook, 14
    OtherRequestHook DosPrinterHook, 20
    OtherRequestHook DosDosHook, 26

DosMultiplexHook:
    cmpw $0x1680, %ax
    jne 3f
    movb $1, %cs:dosPollingHint
    movb $0, %al
    iret
3:  ljmp *%cs:dosDriverSwaps+32

.Lexecss: .word 0
.Lexecesp: .long 0
.Lexecresult: .word 0
.Lhookss: .word 0
.Lhookesp: .long 0
    .code16gcc

    .data
    .globl dosDriverSwaps
dosDriverSwaps:
    .word 0x16, DosKeyHook, 0
    .word 0x10, DosVideoHook, 0
    .word 0x15, DosWaitHook, 0
    .word 0x17, DosPrinterHook, 0
    .word 0x21, DosDosHook, 0
    .word 0x2f, DosMultiplexHook, 0
    .word 0x33, DosMouseHook, 0
    .text
)");

void InstallDriverHooks() {
    AddCodeSegment(dosDriverSwaps, 7);
    SwapVectors(dosDriverSwaps, 7);
}

void RemoveDriverHooks() { SwapVectors(dosDriverSwaps, 7); }

void RaiseBreak() {
    BiosRegisters unused = {0, 0, 0, 0};
    x86::Interrupt(0x1B, unused);
}
