@ Assembly entries of the kernel that compiled code calls (the symbols of
@ kernel_entries.def), the resume path of the unwinder and the catch
@ primitive that C++ uses to call Java. The table's shim column makes the
@ traps and the entries into C++; the others are written out below, and
@ every offset they use is in asm_constants.h.
@
@ A shim writes the register-save record of the compiled caller into the
@ current record slot of the native-call state (r4-r9, fp, sp and the
@ address of the calling BL), so the unwinder, the backtrace and the
@ collectors see the Java state, then enters C++ with sp aligned to 8
@ (compiled frames are only 4-aligned).

#include "vm/asm_constants.h"

        .syntax unified
        .arm
        .text

@ Writes the record of the caller (lr = return address) and sets top just
@ above it. Keeps r0-r3; uses ip and r4 (saved first).
.macro SAVE_CALLER_RECORD
        ldr     ip, =vylo_native_call_state
        ldr     ip, [ip, #VYLO_NCS_RECORD]
        stmia   ip!, {r4-r9, fp}
        str     sp, [ip], #4
        sub     lr, lr, #4
        str     lr, [ip], #4
        add     lr, lr, #4
        ldr     r4, =vylo_native_call_state
        str     ip, [r4, #VYLO_NCS_TOP]
.endm

@ An entry that returns: record, align, call, restore r4-r9 and fp from the
@ record (a collector may have updated them) and return with r0/r1.
.macro RETURNING_ENTRY name, target
        .global \name
        .type   \name, %function
\name:
        SAVE_CALLER_RECORD
        mov     r4, lr
        mov     r5, sp
        bic     sp, sp, #7
        bl      \target
        mov     sp, r5
        mov     lr, r4
        ldr     ip, =vylo_native_call_state
        ldr     ip, [ip, #VYLO_NCS_RECORD]
        ldmia   ip, {r4-r9, fp}
        bx      lr
        .size   \name, . - \name
.endm

@ An entry that never returns: record, align, call target (which throws).
.macro RAISING_ENTRY name, target
        .global \name
        .type   \name, %function
\name:
        SAVE_CALLER_RECORD
        bic     sp, sp, #7
        bl      \target
        .size   \name, . - \name
.endm

@ A trap: entered by BL right after the failed compare, so lr - 4 is the
@ trapping instruction. Never returns.
.macro TRAP_ENTRY name, kind
        .global \name
        .type   \name, %function
\name:
        SAVE_CALLER_RECORD
        bic     sp, sp, #7
        mov     r0, #\kind
        bl      vylo_kernel_trap
        .size   \name, . - \name
.endm

@ The shim of one row of kernel_entries.def; none for a row without one.
.macro KERNEL_SHIM name, shape, operand
.ifnb \shape
        \shape \name, \operand
.endif
.endm

@ The trap kinds as symbols (TRAP_KIND_NullPointer, ...), then the shims.
#define TRAP_KIND_SYMBOL(id, kind, cls) .equ TRAP_KIND_##id, kind;
        VYLO_TRAP_KINDS(TRAP_KIND_SYMBOL)
#undef TRAP_KIND_SYMBOL

#define TRAP(kind) TRAP_ENTRY, TRAP_KIND_##kind
#define RAISE(target) RAISING_ENTRY, target
#define CALL(target) RETURNING_ENTRY, target
#define KERNEL_ENTRY(id, symbol, words, flags, ...) KERNEL_SHIM symbol, __VA_ARGS__
#include "vm/kernel_entries.def"
#undef KERNEL_ENTRY
#undef TRAP
#undef RAISE
#undef CALL

@ The native bridge is entered from the natives' stubs, not by compiled code.
        RETURNING_ENTRY vylo_native_bridge, vylo_kernel_native_bridge

@ new and newarray of a small object: a bump of the allocation region's top
@ and the object's bitmap bit (Heap::allocFast's common case; the region is
@ cleared memory). Anything else (no region open, a full one, a larger
@ object, a class made in C++) takes the C++ entry with the caller's lr. A
@ throwable made here gets its backtrace from the C++ entry, which returns
@ it (moved, if a collection ran).
        RETURNING_ENTRY vylo_new_object_slow, vylo_kernel_new_object
        RETURNING_ENTRY vylo_record_backtrace_slow, vylo_kernel_record_backtrace
        RETURNING_ENTRY vylo_new_array_slow, vylo_kernel_new_array

@ Sets the bitmap bit of the object at \object; ip = the region. Uses r2, r3
@ and ip; sets no flags.
.macro MARK_ALLOCATED object, scratch
        ldr     r2, [ip, #VYLO_REGION_HEAP_LOW]
        ldr     r3, [ip, #VYLO_REGION_BITMAP]
        sub     r2, \object, r2
        lsr     ip, r2, #10             @ the bitmap word
        add     r3, r3, ip, lsl #2
        ldr     ip, [r3]
        lsr     r2, r2, #5              @ the granule
        and     r2, r2, #31
        mov     \scratch, #1
        orr     ip, ip, \scratch, lsl r2
        str     ip, [r3]
.endm

@ r0 = the class.
        .global vylo_new_object
        .type   vylo_new_object, %function
vylo_new_object:
        ldr     r1, [r0, #VYLO_CLASS_FLAGS]
        ldr     r2, [r0, #VYLO_CLASS_INSTANCE_SIZE]
        ldr     r3, =VYLO_CLASS_NEW_IN_CXX
        ldr     ip, =vylo_heap_region
        tst     r1, r3
        mvnne   r2, #0                  @ made in C++: as if huge
        cmp     r2, #VYLO_REGION_OBJECT_MAX  @ unsigned: a state word of a class still loading is huge too
        addls   r2, r2, #31
        bicls   r2, r2, #31
        ldmia   ip, {r1, r3}            @ top, limit
        addls   r2, r1, r2              @ the new top
        cmpls   r2, r3
        bhi     vylo_new_object_slow
        str     r2, [ip, #VYLO_REGION_TOP]
        ldr     r2, [r0, #VYLO_CLASS_VTABLE]
        ldr     r3, [r0, #VYLO_CLASS_FLAGS]
        str     r2, [r1, #VYLO_OBJECT_VTABLE]
        tst     r3, #VYLO_CLASS_THROWABLE
        MARK_ALLOCATED r1, r0
        mov     r0, r1
        bxeq    lr
        b       vylo_record_backtrace_slow
        .ltorg
        .size   vylo_new_object, . - vylo_new_object

@ r0 = the length, r1 = the array class.
        .global vylo_new_array
        .type   vylo_new_array, %function
vylo_new_array:
        ldr     r2, [r1, #VYLO_CLASS_VTABLE]
        ldr     ip, =vylo_heap_region
        ldr     r3, [r2, #VYLO_VTABLE_SIZE_WORD]
        cmp     r0, #VYLO_REGION_OBJECT_MAX  @ unsigned: a negative length too
        and     r3, r3, #VYLO_VTABLE_SHIFT_MASK
        lslls   r3, r0, r3
        addls   r3, r3, #(VYLO_ARRAY_DATA + 31)
        bicls   r3, r3, #31
        ldrls   r2, [ip, #VYLO_REGION_TOP]
        addls   r3, r2, r3              @ the new top
        ldrls   ip, [ip, #VYLO_REGION_LIMIT]
        cmpls   r3, ip
        bhi     vylo_new_array_slow
        ldr     ip, =vylo_heap_region
        str     r3, [ip, #VYLO_REGION_TOP]
        ldr     r3, [r1, #VYLO_CLASS_VTABLE]
        str     r0, [r2, #VYLO_ARRAY_LENGTH]
        str     r3, [r2, #VYLO_OBJECT_VTABLE]
        mov     r0, r2
        MARK_ALLOCATED r0, r1
        bx      lr
        .ltorg
        .size   vylo_new_array, . - vylo_new_array

@ monitorenter and monitorexit: a free thin lock becomes the current
@ thread's, and the thread's own thin lock becomes free, without leaving
@ assembly (green threads switch only at calls, so no other thread runs in
@ between). Everything else (null, a lock table entry, a monitor, a lock
@ held by another thread or entered again) takes the C++ entry, which the
@ branch reaches with the caller's lr.
        RETURNING_ENTRY vylo_monitor_enter_slow, vylo_kernel_monitor_enter
        RETURNING_ENTRY vylo_monitor_exit_slow, vylo_kernel_monitor_exit

        .global vylo_monitor_enter
        .type   vylo_monitor_enter, %function
vylo_monitor_enter:
        cmp     r0, #0
        beq     vylo_monitor_enter_slow
        ldr     r1, [r0, #VYLO_OBJECT_LOCK]
        cmp     r1, #0
        bne     vylo_monitor_enter_slow
        ldr     ip, =vylo_current_thread
        ldr     ip, [ip]
        str     ip, [r0, #VYLO_OBJECT_LOCK]
        bx      lr
        .size   vylo_monitor_enter, . - vylo_monitor_enter

        .global vylo_monitor_exit
        .type   vylo_monitor_exit, %function
vylo_monitor_exit:
        cmp     r0, #0
        beq     vylo_monitor_exit_slow
        ldr     r1, [r0, #VYLO_OBJECT_LOCK]
        ldr     ip, =vylo_current_thread
        ldr     ip, [ip]
        cmp     r1, ip
        bne     vylo_monitor_exit_slow
        mov     r1, #0
        str     r1, [r0, #VYLO_OBJECT_LOCK]
        bx      lr
        .ltorg
        .size   vylo_monitor_exit, . - vylo_monitor_exit

@ The yield point keeps r0-r3 and ip as well: compiled code polls it
@ between instructions with live values there.
        .global vylo_yield_point
        .type   vylo_yield_point, %function
vylo_yield_point:
        push    {r0-r3, ip, lr}
        ldr     ip, =vylo_native_call_state
        ldr     ip, [ip, #VYLO_NCS_RECORD]
        stmia   ip!, {r4-r9, fp}
        add     r0, sp, #24             @ the caller's sp
        str     r0, [ip], #4
        sub     r0, lr, #4
        str     r0, [ip], #4
        ldr     r0, =vylo_native_call_state
        str     ip, [r0, #VYLO_NCS_TOP]
        mov     r4, sp
        bic     sp, sp, #7
        bl      vylo_kernel_yield_point
        mov     sp, r4
        ldr     ip, =vylo_native_call_state
        ldr     ip, [ip, #VYLO_NCS_RECORD]
        ldmia   ip, {r4-r9, fp}
        pop     {r0-r3, ip, lr}
        bx      lr
        .size   vylo_yield_point, . - vylo_yield_point

@ uint64_t vylo_run_on_stack(a0, a1, a2, native, stackTop): calls
@ native(a0, a1, a2) with sp at stackTop (8-aligned), then returns to the
@ stack it came from. The caller's sp stays in the new stack's top word
@ pair while native runs.
        .global vylo_run_on_stack
        .type   vylo_run_on_stack, %function
vylo_run_on_stack:
        push    {r4, r5, fp, lr}
        ldr     r4, [sp, #16]
        mov     r5, sp
        mov     sp, r4
        push    {r5, r6}            @ the caller's sp, for the collectors (8 keeps the alignment)
        blx     r3
        mov     sp, r5
        pop     {r4, r5, fp, pc}
        .size   vylo_run_on_stack, . - vylo_run_on_stack

@ instanceof neither allocates nor throws: only the alignment.
        .global vylo_instance_of
        .type   vylo_instance_of, %function
vylo_instance_of:
        push    {r4, lr}
        mov     r4, sp
        bic     sp, sp, #7
        bl      vylo_kernel_instance_of
        mov     sp, r4
        pop     {r4, pc}
        .size   vylo_instance_of, . - vylo_instance_of

@ invokeinterface: object in r0 (not null), interface in ip; returns the
@ object's table for it in ip with r0-r3 unchanged. A missing interface
@ raises the error trap at the call site (lr still points after the
@ calling BL).
        .global vylo_interface_lookup
        .type   vylo_interface_lookup, %function
vylo_interface_lookup:
        push    {r1, r2}
        ldr     r1, [r0, #VYLO_OBJECT_VTABLE]
        ldr     r1, [r1, #VYLO_VTABLE_INTERFACES]   @ first interface table
1:      cmp     r1, #0                  @ one branch a table (each ends a block)
        ldrne   r2, [r1, #VYLO_ITABLE_INTERFACE]
        cmpne   r2, ip                  @ equal: found; r1 zero: none left
        ldrne   r1, [r1, #VYLO_ITABLE_NEXT]
        bne     1b
        movs    ip, r1
        pop     {r1, r2}
        bxne    lr
        b       vylo_trap_error
        .size   vylo_interface_lookup, . - vylo_interface_lookup

@ Called right before compiled code calls a native routine: records r4-r9,
@ fp, sp and lr (the address of the native call) and returns with r0-r3
@ untouched. Without a native-call state (host start-up) it does nothing.
        .global vylo_native_save_registers
        .type   vylo_native_save_registers, %function
vylo_native_save_registers:
        ldr     ip, =vylo_native_call_state
        ldr     ip, [ip, #VYLO_NCS_RECORD]
        cmp     ip, #0
        bxeq    lr
        stmia   ip!, {r4-r9, fp, sp, lr}  @ sp is not the base: its value is stored
        ldr     lr, =vylo_native_call_state
        str     ip, [lr, #VYLO_NCS_TOP]
        ldr     lr, [ip, #-4]
        bx      lr
        .size   vylo_native_save_registers, . - vylo_native_save_registers

@ vylo_resume(const ResumeState*): r4-r9, fp, sp, pc, then r0 = exception;
@ sl gets the current thread's stack limit.
        .global vylo_resume
        .type   vylo_resume, %function
vylo_resume:
        ldr     sl, =vylo_stack_limit
        ldr     sl, [sl]
        mov     ip, r0
        ldmia   ip, {r4-r9, fp}
        ldr     r1, [ip, #VYLO_RECORD_SP]
        ldr     lr, [ip, #VYLO_RECORD_PC]
        ldr     r0, [ip, #VYLO_RESUME_EXCEPTION]
        mov     sp, r1
        bx      lr
        .size   vylo_resume, . - vylo_resume

@ ObjectHeader* vylo_call_java(JavaCall* call)
@ JavaCall: code, args[4], result[2], exception.
        .global vylo_call_java
        .type   vylo_call_java, %function
vylo_call_java:
        push    {r4-r11, lr}
        mov     r4, r0
        @ a new level only when it fits (NativeCalls::roomForLevel)
        ldr     r5, =vylo_native_call_state
        ldr     r6, [r5, #VYLO_NCS_TOP]
        ldr     r7, [r5, #VYLO_NCS_LIMIT]
        add     r8, r6, #(4 * VYLO_LEVEL_WORDS)
        cmp     r8, r7
        bhi     .Lfull
        @ upcall marker: the current record pointer, an unused word, then
        @ the new level's record slot with top just above it
        ldr     r7, [r5, #VYLO_NCS_RECORD]
        str     r7, [r6]
        mov     r7, #0
        str     r7, [r6, #4]
        add     r7, r6, #(4 * VYLO_MARKER_WORDS)
        str     r7, [r5, #VYLO_NCS_RECORD]
        add     r6, r7, #(4 * VYLO_RECORD_WORDS)
        str     r6, [r5, #VYLO_NCS_TOP]
        @ a compiled frame that ends the chain and catches everything
        ldr     ip, =.Lcatch_all + 1
        mov     fp, #0
        stmdb   sp!, {fp, ip, lr}
        add     fp, sp, #12
        ldr     sl, =vylo_stack_limit
        ldr     sl, [sl]
        ldr     ip, [r4, #VYLO_JAVA_CALL_CODE]
        add     r0, r4, #VYLO_JAVA_CALL_ARGS
        ldmia   r0, {r0-r3}
.Lcall_site:
        blx     ip
.Lreturned:
        str     r0, [r4, #VYLO_JAVA_CALL_RESULT]
        str     r1, [r4, #VYLO_JAVA_CALL_RESULT + 4]
        mov     r0, #0
.Lcaught:                               @ the unwinder resumes here: r0 = exception
        str     r0, [r4, #VYLO_JAVA_CALL_EXCEPTION]
        mov     sp, fp
        ldr     r5, =vylo_native_call_state
        ldr     r7, [r5, #VYLO_NCS_RECORD]
        sub     r6, r7, #(4 * VYLO_MARKER_WORDS)   @ the marker
        ldr     r7, [r6]
        str     r7, [r5, #VYLO_NCS_RECORD]
        str     r6, [r5, #VYLO_NCS_TOP]
        ldr     r0, [r4, #VYLO_JAVA_CALL_EXCEPTION]
        pop     {r4-r11, pc}
.Lfull:                                 @ the Java code does not run: StackOverflowError
        mov     r5, sp
        bic     sp, sp, #7
        bl      vylo_kernel_upcall_overflow
        mov     sp, r5
        str     r0, [r4, #VYLO_JAVA_CALL_EXCEPTION]
        pop     {r4-r11, pc}
        .ltorg
        .size   vylo_call_java, . - vylo_call_java

        .section .rodata
        .align  2
.Lcatch_all:
        .word   .Lcall_site, .Lreturned, .Lcaught, 0
        .word   0

        .section .note.GNU-stack, "", %progbits
