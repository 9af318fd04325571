@ A compiled-style caller of a native routine with two argument words, for
@ the natives the ROM reaches through the native-method bridge.

        .syntax unified
        .arm
        .text

@ test_call_native2(a0, a1, native): calls native(a0, a1) the way compiled
@ code calls a native routine (record first). Returns r0 = the native's
@ result and r1 = 0, or, when its catch-everything handler ran, r0 = the
@ exception and r1 = 1.
        .global test_call_native2
        .type   test_call_native2, %function
test_call_native2:
        ldr     ip, =.Ltable + 1
        stmdb   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        sub     sp, sp, #4
        mov     r4, r2
        bl      vylo_native_save_registers
.Lcall:
        blx     r4
.Lafter:
        mov     r1, #0
        b       .Lreturn
.Lhandler:
        mov     r1, #1
.Lreturn:
        sub     sp, fp, #36
        ldmia   sp!, {r4-r9, fp, ip, pc}
        .ltorg
        .size   test_call_native2, . - test_call_native2

        .data
        .align  2
.Ltable:
        .word   .Lcall, .Lafter, .Lhandler, 0
        .word   0

        .section .note.GNU-stack, "", %progbits
