@ Methods for the call caches' code to copy, in the shapes the translator
@ writes, a room to write the caches' code in, and a call site that enters
@ it as a compiled call site enters its cache.

        .syntax unified
        .arm
        .text

@ A getter: the receiver's word at 12.
        .global test_cc_getter, test_cc_getter_end
test_cc_getter:
        ldr     r0, [r0, #12]
        bx      lr
test_cc_getter_end:

@ A frame, a literal and two returns from the stack: 1 when the argument is
@ the literal's value, else the receiver's word at 12 plus the argument.
        .global test_cc_framed, test_cc_framed_end
test_cc_framed:
        mov     ip, sp
        push    {r4, r5, fp, ip, lr}
        add     fp, sp, #16
        ldr     r4, .Lkey
        cmp     r1, r4
        moveq   r0, #1
        popeq   {r4, r5, fp, ip, pc}
        ldr     r5, [r0, #12]
        add     r0, r5, r1
        pop     {r4, r5, fp, ip, pc}
.Lkey:  .word   0x12345
test_cc_framed_end:

@ A conditional return and a branch within: 0 for 0, else 7 more.
        .global test_cc_branchy, test_cc_branchy_end
test_cc_branchy:
        cmp     r1, #0
        moveq   r0, #0
        bxeq    lr
        b       1f
        .word   0xe12fff1e              @ data between paths, looks like bx lr
1:      add     r0, r1, #7
        bx      lr
test_cc_branchy_end:

@ What the call through the vtable reaches on a miss.
        .global test_cc_missed
test_cc_missed:
        ldr     r0, =0xdead
        bx      lr
        .ltorg

@ test_cc_call(receiver, argument, code, vtable): enters code as a call
@ site enters its cache (vtable in ip, by BL); returns what the call did.
        .global test_cc_call, test_cc_return
test_cc_call:
        push    {r4-r11, lr}
        mov     ip, r3
        mov     r4, r2
        mov     r3, #0
        blx     r4
test_cc_return:
        pop     {r4-r11, pc}

@ Code like the image's: read-only but while a test writes it.
        .p2align 12
        .global test_cc_room
test_cc_room:
        .space  1024
        .p2align 12

        .section .note.GNU-stack, "", %progbits
