@ The machine-level thread switch. A suspended thread's state is ten words
@ on its own stack, lowest first: r4-r9, sl, fp, ip, lr (asm_constants.h);
@ its record keeps the stack pointer to them. A new thread's first frame
@ holds the same ten words with lr = vylo_thread_start, fp = 0 (the frame
@ chain ends) and sl = its Java stack limit.

#include "vm/asm_constants.h"

        .syntax unified
        .arm
        .text

@ void vylo_switch_context(uint32_t* saveSp, uint32_t newSp): suspends the
@ caller (its sp into *saveSp) and resumes the thread whose state is at
@ newSp; returns when some switch resumes the caller again.
        .global vylo_switch_context
        .type   vylo_switch_context, %function
vylo_switch_context:
        push    VYLO_SWITCH_REGISTERS
        str     sp, [r0]
        mov     sp, r1
        pop     VYLO_SWITCH_REGISTERS
        bx      lr
        .size   vylo_switch_context, . - vylo_switch_context

@ void vylo_with_registers_on_stack(void (*fn)(void*), void* context):
@ calls fn(context) with r4-r11 pushed, so that a scan of the stack from
@ fn's frame up sees every register of the caller.
        .global vylo_with_registers_on_stack
        .type   vylo_with_registers_on_stack, %function
vylo_with_registers_on_stack:
        push    {r4-r11, lr}
        sub     sp, sp, #4          @ ten words: sp stays 8-aligned
        mov     r2, r0
        mov     r0, r1
        blx     r2
        add     sp, sp, #4
        pop     {r4-r11, pc}
        .size   vylo_with_registers_on_stack, . - vylo_with_registers_on_stack

@ First code of every new thread: the scheduler's entry, sp aligned to 8.
        .global vylo_thread_start
        .type   vylo_thread_start, %function
vylo_thread_start:
        bic     sp, sp, #7
        bl      vylo_kernel_thread_entry
        udf     #0
        .size   vylo_thread_start, . - vylo_thread_start

        .section .note.GNU-stack, "", %progbits
