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
@ the literal's value, else the receiver's word at 12 plus the argument
@ (kept in a stack slot). It saves r6 and r7, which its code never names.
        .global test_cc_framed, test_cc_framed_end
test_cc_framed:
        mov     ip, sp
        push    {r4, r5, r6, r7, fp, ip, lr}
        add     fp, sp, #28
        sub     sp, sp, #8
        ldr     r4, .Lkey
        str     r1, [sp, #4]
        cmp     r1, r4
        moveq   r0, #1
        addeq   sp, sp, #8
        popeq   {r4, r5, r6, r7, fp, ip, pc}
        ldr     r5, [r0, #12]
        mov     r1, #0
        ldr     r4, [sp, #4]
        add     r0, r5, r4
        add     sp, sp, #8
        pop     {r4, r5, r6, r7, fp, ip, pc}
.Lkey:  .word   0x12345
test_cc_framed_end:

@ The same frame, with lr named in its code: it keeps its frame. 3.
        .global test_cc_uses_lr, test_cc_uses_lr_end
test_cc_uses_lr:
        mov     ip, sp
        push    {r4, r5, fp, ip, lr}
        add     fp, sp, #12
        mov     r4, #3
        mov     r0, lr
        mov     r0, r4
        pop     {r4, r5, fp, ip, pc}
test_cc_uses_lr_end:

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
@ site enters its cache (vtable in ip, by BL); returns what the call did,
@ or 0xbad when it did not leave sp and r4-sl as it found them.
        .global test_cc_call, test_cc_return
test_cc_call:
        push    {r4-r11, lr}
        ldr     r4, =test_cc_stack
        str     sp, [r4]
        mov     ip, r3
        mov     r11, r2
        mov     r3, #0
        mov     r4, #0x44
        mov     r5, #0x55
        mov     r6, #0x66
        mov     r7, #0x77
        mov     r8, #0x88
        mov     r9, #0x99
        mov     r10, #0xaa
        blx     r11
test_cc_return:
        cmp     r4, #0x44
        cmpeq   r5, #0x55
        cmpeq   r6, #0x66
        cmpeq   r7, #0x77
        cmpeq   r8, #0x88
        cmpeq   r9, #0x99
        cmpeq   r10, #0xaa
        ldreq   r1, =test_cc_stack
        ldreq   r1, [r1]
        cmpeq   r1, sp
        ldrne   r0, =0xbad
        pop     {r4-r11, pc}
        .ltorg

        .data
test_cc_stack:
        .word   0
        .text

@ Code like the image's: read-only but while a test writes it.
        .p2align 12
        .global test_cc_room
test_cc_room:
        .space  1024
        .p2align 12

        .section .note.GNU-stack, "", %progbits
