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

// Traps and athrow: the state of the throwing frame goes to the stand-in
// unwinder (kind in ip, 0 for athrow with the exception in r0; the trapping
// pc is lr - 4). It resumes in a handler, or returns to the call-in's caller
// when nothing catches the exception.
unwind_common:
        ldr     r1, =vylo_test_throw_state
        str     ip, [r1]
        str     r0, [r1, #4]
        add     r2, r1, #8
        stmia   r2, {r4-r9, fp}
        str     sp, [r1, #36]
        str     lr, [r1, #40]
        mov     r0, r1
        bic     sp, sp, #7
        bl      vylo_test_unwind
        ldr     r1, =vylo_test_throw_state
        cmp     r0, #0
        beq     1f
        add     r2, r1, #8
        ldmia   r2, {r4-r9, fp}
        ldr     sp, [r1, #36]
        ldr     r0, [r1, #4]
        ldr     pc, [r1, #40]
1:      ldr     ip, =vylo_test_saved_sp
        ldr     sp, [ip]
        mov     r0, #0
        mov     r1, #0
        pop     {r4-r11, pc}
        .ltorg

.macro TRAP name, kind
ENTRY \name
        mov     ip, #\kind
        b       unwind_common
END \name
.endm

        TRAP vylo_test_athrow, 0
        TRAP vylo_test_trap_null_pointer, 1
        TRAP vylo_test_trap_array_index, 2
        TRAP vylo_test_trap_class_cast, 4
        TRAP vylo_test_trap_error, 5
        TRAP vylo_test_trap_stack_overflow, 6
        TRAP vylo_test_trap_no_class_def, 7

// Monitors count entries and exits. The enter whose number is in
// vylo_test_failing_enter (once) throws java.lang.Error instead, as the
// kernel's throws OutOfMemoryError when it finds no heap for a monitor.
ENTRY vylo_test_monitor_enter
        ldr     r1, =vylo_test_monitor_enters
        ldr     r2, [r1]
        add     r2, r2, #1
        ldr     r3, =vylo_test_failing_enter
        ldr     ip, [r3]
        cmp     ip, r2
        beq     1f
        str     r2, [r1]
        bx      lr
1:      mov     ip, #0
        str     ip, [r3]
        mov     ip, #5
        b       unwind_common
END vylo_test_monitor_enter

ENTRY vylo_test_monitor_exit
        ldr     r1, =vylo_test_monitor_exits
        ldr     r2, [r1]
        add     r2, r2, #1
        str     r2, [r1]
        bx      lr
        .ltorg
END vylo_test_monitor_exit

// Class initialisation: the class in r0; runs its initialiser once, as if
// the use site had called it (a trap in it is raised at the use site).
ENTRY vylo_test_ensure_initialized
        ldr     r1, [r0, #12]
        tst     r1, #0x200000
        bxne    lr
        orr     r1, r1, #0x200000
        str     r1, [r0, #12]
        ldr     ip, [r0, #44]
        bx      ip                      // returns straight to the use site
END vylo_test_ensure_initialized

// Yield points count their calls. r0-r3 are kept; ip is scrambled, since
// compiled code must not rely on it across a yield point.
ENTRY vylo_test_yield_point
        push    {r0, r1}
        ldr     r0, =vylo_test_yields
        ldr     r1, [r0]
        add     r1, r1, #1
        str     r1, [r0]
        pop     {r0, r1}
        mvn     ip, #0x5a
        bx      lr
        .ltorg
END vylo_test_yield_point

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

// checkcast: null passes; an object of another class traps at the call site.
ENTRY vylo_test_check_cast
        cmp     r0, #0
        bxeq    lr
        push    {r0, r4, r5, lr}
        mov     r4, sp
        bic     sp, sp, #7
        bl      vylo_test_instance_of_c
        mov     sp, r4
        mov     r5, r0
        pop     {r0}
        cmp     r5, #0
        pop     {r4, r5, lr}
        bxne    lr
        mov     ip, #4
        b       unwind_common
END vylo_test_check_cast
        ALIGNED_CALL vylo_test_array_store, vylo_test_array_store_c

        .data
        .p2align 2
        .global vylo_test_saved_sp, vylo_test_throw_state
        .global vylo_test_monitor_enters, vylo_test_monitor_exits, vylo_test_yields
        .global vylo_test_failing_enter
vylo_test_saved_sp: .word 0
vylo_test_throw_state: .space 44
vylo_test_monitor_enters: .word 0
vylo_test_monitor_exits: .word 0
vylo_test_yields: .word 0
vylo_test_failing_enter: .word 0
