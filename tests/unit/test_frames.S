@ Compiled-style frames for the kernel tests, laid out as the translator
@ lays them out (STMDB {r4..rk, fp, word, lr}; fp = sp at entry).

#include "vm/asm_constants.h"

        .syntax unified
        .arm
        .text

@ vylo_test_invoke(fn, context): a kernel entry in miniature: writes the
@ caller's register-save record, then calls fn(context) aligned to 8.
        .global vylo_test_invoke
        .type   vylo_test_invoke, %function
vylo_test_invoke:
        ldr     ip, =vylo_native_call_state
        ldr     ip, [ip, #VYLO_NCS_RECORD]
        stmia   ip!, {r4-r9, fp}
        str     sp, [ip], #4
        sub     lr, lr, #4
        str     lr, [ip], #4
        add     lr, lr, #4
        push    {r4, r5, r6, lr}
        ldr     r4, =vylo_native_call_state
        str     ip, [r4, #VYLO_NCS_TOP]
        mov     r5, sp
        bic     sp, sp, #7
        mov     ip, r0
        mov     r0, r1
        blx     ip
        mov     sp, r5
        pop     {r4, r5, r6, pc}
        .ltorg
        .size   vylo_test_invoke, . - vylo_test_invoke

@ test_outer(which, r2 value, r3 value): sets r4-r9 to 4..9 and calls
@ test_middle, which calls test_inner. Its handler catches what its table
@ says; returns r0 = the exception (0 when none) and r1 = r4+...+r9 as
@ the handler sees them (39 when they were restored).
        .global test_outer
        .type   test_outer, %function
        .global test_outer_call
test_outer:
        ldr     ip, =test_outer_table + 1
        stmdb   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        mov     r4, #4
        mov     r5, #5
        mov     r6, #6
        mov     r7, #7
        mov     r8, #8
        mov     r9, #9
        mov     r1, r0
test_outer_call:
        bl      test_middle
.Louter_after:
        mov     r0, #0
.Louter_handler:
        add     r1, r4, r5
        add     r1, r1, r6
        add     r1, r1, r7
        add     r1, r1, r8
        add     r1, r1, r9
        sub     sp, fp, #36
        ldmia   sp!, {r4-r9, fp, ip, pc}
        .ltorg
        .size   test_outer, . - test_outer

@ test_middle: saves r4-r6 and clobbers them; its frame word is
@ test_middle_word (0 normally: no handlers; 2: synchronized on r4, which
@ then holds test_middle_monitor).
        .global test_middle
        .type   test_middle, %function
        .global test_middle_call
test_middle:
        ldr     ip, =test_middle_word
        ldr     ip, [ip]
        cmp     ip, #0
        moveq   ip, sp
        stmdb   sp!, {r4-r6, fp, ip, lr}
        add     fp, sp, #24
        ldr     r4, =test_middle_monitor
        ldr     r4, [r4]
        mov     r5, #101
        mov     r6, #102
test_middle_call:
        bl      test_inner
        ldmia   sp!, {r4-r6, fp, ip, pc}
        .ltorg
        .size   test_middle, . - test_middle

@ test_inner(which = r1, object = r2, interface = r3): saves r4-r5,
@ clobbers them and raises by `which`: 0-5 the traps null pointer,
@ arithmetic, array index, error, class cast, no class def; 6 athrow of
@ r2; 7 interface lookup of r3 on r2 (returns the table in r0); 8 and 9
@ an int and a long division by zero through the arithmetic run time.
        .global test_inner
        .type   test_inner, %function
        .global test_inner_traps
test_inner:
        mov     ip, sp
        stmdb   sp!, {r4, r5, fp, ip, lr}
        add     fp, sp, #20
        mov     r4, #200
        mov     r5, #201
        add     pc, pc, r1, lsl #2
        nop
test_inner_traps:
        bl      vylo_trap_null_pointer
        bl      vylo_trap_arithmetic
        bl      vylo_trap_array_index
        bl      vylo_trap_error
        bl      vylo_trap_class_cast
        bl      vylo_trap_no_class_def
        b       .Linner_athrow
        b       .Linner_lookup
        b       .Linner_idiv
        b       .Linner_ldiv
.Linner_athrow:
        mov     r0, r2
        bl      vylo_athrow
.Linner_lookup:
        mov     r0, r2
        mov     ip, r3
        .global test_inner_lookup
test_inner_lookup:
        bl      vylo_interface_lookup
        mov     r0, ip
        ldmia   sp!, {r4, r5, fp, ip, pc}
.Linner_idiv:
        mov     r0, #7
        mov     r1, #0
        .global test_inner_idiv_call
test_inner_idiv_call:
        bl      vylo_arith_idiv
        ldmia   sp!, {r4, r5, fp, ip, pc}
.Linner_ldiv:
        mov     r0, #7
        mov     r1, #0
        mov     r2, #0
        mov     r3, #0
        .global test_inner_ldiv_call
test_inner_ldiv_call:
        bl      vylo_long_div
        ldmia   sp!, {r4, r5, fp, ip, pc}
        .size   test_inner, . - test_inner

@ test_recurse(n, stop): recurses behind the small-frame stack check until
@ n reaches stop, where it raises a NullPointerException.
        .global test_recurse
        .type   test_recurse, %function
        .global test_recurse_call
test_recurse:
        mov     ip, sp
        stmdb   sp!, {r4, fp, ip, lr}
        add     fp, sp, #16
        cmp     sl, sp
        blhi    vylo_trap_stack_overflow
        cmp     r0, r1
        bleq    vylo_trap_null_pointer
        add     r0, r0, #1
test_recurse_call:
        bl      test_recurse
        ldmia   sp!, {r4, fp, ip, pc}
        .size   test_recurse, . - test_recurse

@ test_outer_recurse(stop): catches what test_recurse(0, stop) throws;
@ returns it.
        .global test_outer_recurse
        .type   test_outer_recurse, %function
test_outer_recurse:
        ldr     ip, =test_recurse_table + 1
        stmdb   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        mov     r1, r0
        mov     r0, #0
        .global test_outer_recurse_call
test_outer_recurse_call:
        bl      test_recurse
.Lrecurse_after:
        mov     r0, #0
.Lrecurse_handler:
        sub     sp, fp, #36
        ldmia   sp!, {r4-r9, fp, ip, pc}
        .ltorg
        .size   test_outer_recurse, . - test_outer_recurse

@ test_call_native(argument, native): calls a C function the way compiled
@ code calls a native routine (record first). Returns r0 = the native's
@ result and r1 = 0, or, when its catch-everything handler ran, r0 = the
@ exception and r1 = 1.
        .global test_call_native
        .type   test_call_native, %function
        .global test_native_call
test_call_native:
        ldr     ip, =test_native_table + 1
        stmdb   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        sub     sp, sp, #4              @ natives are entered with sp aligned to 8
        mov     r4, r1
        bl      vylo_native_save_registers
test_native_call:
        blx     r4
.Lnative_after:
        mov     r1, #0
        b       .Lnative_return
.Lnative_handler:
        mov     r1, #1
.Lnative_return:
        sub     sp, fp, #36
        ldmia   sp!, {r4-r9, fp, ip, pc}
        .ltorg
        .size   test_call_native, . - test_call_native

@ Static initialisers: each appends its number to test_clinit_log, then
@ throws test_clinit_exception when it is set.
        .global test_clinit_a
        .type   test_clinit_a, %function
        .global test_clinit_b
        .type   test_clinit_b, %function
test_clinit_a:
        mov     r0, #1
        b       .Lclinit
test_clinit_b:
        mov     r0, #2
.Lclinit:
        mov     ip, sp
        stmdb   sp!, {fp, ip, lr}
        add     fp, sp, #12
        ldr     r1, =test_clinit_log
        ldr     r2, [r1]
        add     r2, r2, #1
        str     r2, [r1]
        str     r0, [r1, r2, lsl #2]
        ldr     r0, =test_clinit_exception
        ldr     r0, [r0]
        cmp     r0, #0
        blne    vylo_athrow
        ldmia   sp!, {fp, ip, pc}
        .ltorg
        .size   test_clinit_a, . - test_clinit_a

@ test_yield(): r0-r3 and ip hold 1-5 across a yield point; returns their sum.
        .global test_yield
        .type   test_yield, %function
test_yield:
        mov     ip, sp
        stmdb   sp!, {fp, ip, lr}
        add     fp, sp, #12
        mov     r0, #1
        mov     r1, #2
        mov     r2, #3
        mov     r3, #4
        mov     ip, #5
        bl      vylo_yield_point
        add     r0, r0, r1
        add     r0, r0, r2
        add     r0, r0, r3
        add     r0, r0, ip
        ldmia   sp!, {fp, ip, pc}
        .size   test_yield, . - test_yield

@ test_call_bridged(argument, native): the same through the native-method
@ bridge (native in r3); returns like test_call_native.
        .global test_call_bridged
        .type   test_call_bridged, %function
        .global test_bridge_call
test_call_bridged:
        ldr     ip, =test_bridge_table + 1
        stmdb   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        mov     r3, r1
test_bridge_call:
        bl      vylo_native_bridge
.Lbridge_after:
        mov     r1, #0
        b       .Lbridge_return
.Lbridge_handler:
        mov     r1, #1
.Lbridge_return:
        sub     sp, fp, #36
        ldmia   sp!, {r4-r9, fp, ip, pc}
        .ltorg
        .size   test_call_bridged, . - test_call_bridged

        .data
        .align  2
test_bridge_table:
        .word   test_bridge_call, .Lbridge_after, .Lbridge_handler, 0
        .word   0
        .global test_clinit_log
test_clinit_log:
        .space  4 * 16
        .global test_clinit_exception
test_clinit_exception:
        .word   0
        .global test_outer_catch_class
test_outer_table:
        .word   test_outer_call, .Louter_after, .Louter_handler
test_outer_catch_class:
        .word   0
        .word   0
test_recurse_table:
        .word   test_outer_recurse_call, .Lrecurse_after, .Lrecurse_handler, 0
        .word   0
test_native_table:
        .word   test_native_call, .Lnative_after, .Lnative_handler, 0
        .word   0
        .global test_middle_word
test_middle_word:
        .word   0
        .global test_middle_monitor
test_middle_monitor:
        .word   0

        .section .note.GNU-stack, "", %progbits
