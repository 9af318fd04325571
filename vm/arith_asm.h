// Assembler helpers for the arithmetic entries compiled code calls. Included
// by the .S files of the arithmetic run time only.
#pragma once

        .syntax unified
        .arm
        .section .note.GNU-stack, "", %progbits
        .text

// A global ARM routine: `ENTRY name` ... `END name`.
.macro ENTRY name
        .global \name
        .type \name, %function
        .p2align 2
\name:
.endm

.macro END name
        .size \name, . - \name
.endm

// Entry `name` calls the C routine `target` (at most four argument words, all
// in r0-r3) on an 8-aligned stack: compiled frames are only 4-aligned, and C
// code may keep 64-bit values on the stack with LDRD/STRD. On a stack that is
// aligned already the routine returns to the caller itself.
.macro ALIGNED_CALL name, target
ENTRY \name
        tst     sp, #4
        beq     \target
        push    {r4, lr}
        mov     r4, sp
        bic     sp, sp, #7
        bl      \target
        mov     sp, r4
        pop     {r4, pc}
END \name
.endm
