@ Test helper for the collectors: keeps a value only in callee-saved
@ registers while another function runs.
@ uint32_t test_hold_in_registers(uint32_t masked, uint32_t mask, void (*fn)(void)):
@ r4-r10 hold masked ^ mask while fn runs (nowhere in memory but where fn
@ or a thread switch saves them); answers r5 afterwards.
        .syntax unified
        .arm
        .text
        .global test_hold_in_registers
        .type   test_hold_in_registers, %function
test_hold_in_registers:
        push    {r4-r11, lr}
        sub     sp, sp, #4
        eor     r4, r0, r1
        mov     r5, r4
        mov     r6, r4
        mov     r7, r4
        mov     r8, r4
        mov     r9, r4
        mov     r10, r4
        mov     r0, #0
        mov     r1, #0
        blx     r2
        mov     r0, r5
        add     sp, sp, #4
        pop     {r4-r11, pc}
        .size   test_hold_in_registers, . - test_hold_in_registers

        .section .note.GNU-stack, "", %progbits
