@ The call caches' miss entry (vm/call_caches.h).

        .syntax unified
        .arm
        .text

@ Entered from a call cache's first word: r0 the receiver, r1-r3 the call's
@ other arguments, ip the receiver's vtable, lr the call site's return
@ address. vylo_call_cache_learn answers where the call goes on; everything
@ else is as it came (no collector or thread switch runs meanwhile).
        .global vylo_call_cache_miss
        .type   vylo_call_cache_miss, %function
vylo_call_cache_miss:
        sub     sp, sp, #4              @ the word pc is loaded from
        push    {r0-r4, ip, lr}
        mov     r4, sp
        bic     sp, sp, #7
        mov     r0, lr
        mov     r1, ip
        bl      vylo_call_cache_learn
        mov     sp, r4
        str     r0, [sp, #28]
        pop     {r0-r4, ip, lr, pc}
        .size   vylo_call_cache_miss, . - vylo_call_cache_miss

        .section .note.GNU-stack, "", %progbits
