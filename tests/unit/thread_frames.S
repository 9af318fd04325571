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

        .section .note.GNU-stack, "", %progbits
