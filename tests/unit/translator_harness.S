// The boot-world harness of the translator tests: a call-in stub that runs a
// compiled method as the kernel will (r4-r11 saved, sl the stack limit, fp 0),
// trap stubs that return to the caller of the call-in stub with the trap's
// kind and pc, and stand-ins for kernel entries not linked here yet.
#include "vm/arith_asm.h"

// uint64_t vylo_test_call_in(uint32_t code, const uint32_t* words, int count, uint32_t stackLimit)
// words holds at least four words; those beyond the fourth go on the stack.
ENTRY vylo_test_call_in
        push    {r4-r11, lr}
        ldr     ip, =vylo_test_saved_sp
        str     sp, [ip]
        mov     sl, r3
        mov     fp, #0
        mov     r4, r0
        mov     r5, r1
        subs    r7, r2, #4
        ble     2f
        sub     sp, sp, r7, lsl #2      // argument 5 at the callee's fp
        add     r8, r5, #16
        mov     r9, sp
1:      ldr     r0, [r8], #4
        str     r0, [r9], #4
        subs    r7, r7, #1
        bne     1b
2:      ldm     r5, {r0-r3}
        blx     r4
        ldr     ip, =vylo_test_saved_sp
        ldr     sp, [ip]
        pop     {r4-r11, pc}
        .ltorg
END vylo_test_call_in

// Traps: kind in ip, trapping pc = lr - 4; back to the call-in's caller.
trap_common:
        ldr     r0, =vylo_test_trap_kind
        str     ip, [r0]
        ldr     r0, =vylo_test_trap_pc
        sub     lr, lr, #4
        str     lr, [r0]
        ldr     ip, =vylo_test_saved_sp
        ldr     sp, [ip]
        mov     r0, #0
        mov     r1, #0
        pop     {r4-r11, pc}
        .ltorg

.macro TRAP name, kind
ENTRY \name
        mov     ip, #\kind
        b       trap_common
END \name
.endm

        TRAP vylo_test_trap_null_pointer, 1
        TRAP vylo_test_trap_array_index, 2
        TRAP vylo_test_trap_class_cast, 4
        TRAP vylo_test_trap_error, 5
        TRAP vylo_test_trap_stack_overflow, 6
        TRAP vylo_test_trap_no_class_def, 7
        TRAP vylo_test_trap_uncaught, 8

// Entries that do nothing here: keep every register but lr's use.
ENTRY vylo_test_return
        bx      lr
END vylo_test_return

// Interface lookup: the receiver in r0, the interface in ip; answers the
// receiver's table for it in ip, r0-r3 kept.
ENTRY vylo_test_interface_lookup
        push    {r4, r5}
        ldr     r4, [r0]                // vtable
        ldr     r4, [r4, #4]            // first interface table
1:      ldr     r5, [r4]
        cmp     r5, ip
        ldrne   r4, [r4, #4]
        bne     1b
        mov     ip, r4
        pop     {r4, r5}
        bx      lr
END vylo_test_interface_lookup

// C++ stand-ins on an 8-aligned stack.
        ALIGNED_CALL vylo_test_new_object, vylo_test_new_object_c
        ALIGNED_CALL vylo_test_new_array, vylo_test_new_array_c
        ALIGNED_CALL vylo_test_new_multi_array, vylo_test_new_multi_array_c
        ALIGNED_CALL vylo_test_instance_of, vylo_test_instance_of_c
        ALIGNED_CALL vylo_test_check_cast, vylo_test_check_cast_c
        ALIGNED_CALL vylo_test_array_store, vylo_test_array_store_c

        .data
        .p2align 2
        .global vylo_test_saved_sp, vylo_test_trap_kind, vylo_test_trap_pc
vylo_test_saved_sp: .word 0
vylo_test_trap_kind: .word 0
vylo_test_trap_pc: .word 0
