@ The run method of the test threads, laid out as a compiled method:
@ test_thread_run(thread) calls the C function in the thread's word at
@ byte 20 with the thread, through vylo_test_invoke (a register-save
@ record first, as a kernel entry writes it).

        .syntax unified
        .arm
        .text

        .global test_thread_run
        .type   test_thread_run, %function
test_thread_run:
        mov     ip, sp
        stmdb   sp!, {fp, ip, lr}
        add     fp, sp, #12
        mov     r1, r0
        ldr     r0, [r0, #20]
        bl      vylo_test_invoke
        ldmia   sp!, {fp, ip, pc}
        .size   test_thread_run, . - test_thread_run

@ test_locked_sum(object): a compiled method that holds r4 = object and
@ r5-r9 = 5..9 across monitorenter and monitorexit of the object; returns
@ r0 = r5+...+r9 (35 when the entries kept them) and r1 = r4.
        .global test_locked_sum
        .type   test_locked_sum, %function
test_locked_sum:
        mov     ip, sp
        stmdb   sp!, {r4-r9, fp, ip, lr}
        add     fp, sp, #36
        mov     r4, r0
        mov     r5, #5
        mov     r6, #6
        mov     r7, #7
        mov     r8, #8
        mov     r9, #9
        bl      vylo_monitor_enter
        mov     r0, r4
        bl      vylo_monitor_exit
        add     r0, r5, r6
        add     r0, r0, r7
        add     r0, r0, r8
        add     r0, r0, r9
        mov     r1, r4
        ldmia   sp!, {r4-r9, fp, ip, pc}
        .size   test_locked_sum, . - test_locked_sum

@ test_clinit_hooked(): a static initialiser that calls the C function in
@ test_clinit_hook through vylo_test_invoke (so the function may block and
@ switch threads) and throws the exception it answers, when not null.
        .global test_clinit_hooked
        .type   test_clinit_hooked, %function
test_clinit_hooked:
        mov     ip, sp
        stmdb   sp!, {fp, ip, lr}
        add     fp, sp, #12
        ldr     r0, =test_clinit_hook
        ldr     r0, [r0]
        mov     r1, #0
        bl      vylo_test_invoke
        cmp     r0, #0
        blne    vylo_athrow
        ldmia   sp!, {fp, ip, pc}
        .ltorg
        .size   test_clinit_hooked, . - test_clinit_hooked

        .data
        .align  2
        .global test_clinit_hook
test_clinit_hook:
        .word   0

        .section .note.GNU-stack, "", %progbits
