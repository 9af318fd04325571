// Long arithmetic for compiled code. Operands come as words, low word first:
// a in r0:r1, b in r2:r3 (a shift count in r2); a long result in r0:r1, an
// int result in r0. All but division are frameless leaves.
#include "vm/arith_asm.h"

ENTRY vylo_long_add
        adds    r0, r0, r2
        adc     r1, r1, r3
        bx      lr
END vylo_long_add

ENTRY vylo_long_sub
        subs    r0, r0, r2
        sbc     r1, r1, r3
        bx      lr
END vylo_long_sub

// Low 64 bits of the product: alo*blo in full plus the two cross products.
ENTRY vylo_long_mul
        mul     ip, r0, r3
        mla     ip, r1, r2, ip
        umull   r3, r1, r0, r2          // ARMv5: RdLo, RdHi and Rm must differ
        add     r1, r1, ip
        mov     r0, r3
        bx      lr
END vylo_long_mul

ENTRY vylo_long_and
        and     r0, r0, r2
        and     r1, r1, r3
        bx      lr
END vylo_long_and

ENTRY vylo_long_or
        orr     r0, r0, r2
        orr     r1, r1, r3
        bx      lr
END vylo_long_or

ENTRY vylo_long_xor
        eor     r0, r0, r2
        eor     r1, r1, r3
        bx      lr
END vylo_long_xor

ENTRY vylo_long_neg
        rsbs    r0, r0, #0
        rsc     r1, r1, #0
        bx      lr
END vylo_long_neg

// Shifts take the count modulo 64. A register-specified ARM shift of 32 or
// more gives 0 (LSL, LSR), which covers the cross-word term at a count of 0.
ENTRY vylo_long_shl
        and     r2, r2, #63
        subs    r3, r2, #32
        movpl   r1, r0, lsl r3
        movpl   r0, #0
        bxpl    lr
        rsb     r3, r2, #32
        mov     r1, r1, lsl r2
        orr     r1, r1, r0, lsr r3
        mov     r0, r0, lsl r2
        bx      lr
END vylo_long_shl

ENTRY vylo_long_shr
        and     r2, r2, #63
        subs    r3, r2, #32
        movpl   r0, r1, asr r3
        movpl   r1, r1, asr #31
        bxpl    lr
        rsb     r3, r2, #32
        mov     r0, r0, lsr r2
        orr     r0, r0, r1, lsl r3
        mov     r1, r1, asr r2
        bx      lr
END vylo_long_shr

ENTRY vylo_long_ushr
        and     r2, r2, #63
        subs    r3, r2, #32
        movpl   r0, r1, lsr r3
        movpl   r1, #0
        bxpl    lr
        rsb     r3, r2, #32
        mov     r0, r0, lsr r2
        orr     r0, r0, r1, lsl r3
        mov     r1, r1, lsr r2
        bx      lr
END vylo_long_ushr

// lcmp: the high words compare signed, the low words unsigned.
ENTRY vylo_long_cmp
        cmp     r1, r3
        mvnlt   r0, #0
        movgt   r0, #1
        bxne    lr
        cmp     r0, r2
        mvnlo   r0, #0
        movhi   r0, #1
        moveq   r0, #0
        bx      lr
END vylo_long_cmp

// Division and remainder: a zero divisor goes to the trap before anything is
// pushed, so the trap sees the compiled call site in lr. Operands that are
// both ints (and a divisor other than -1, since MIN_VALUE / -1 does not fit)
// take the int division; others __aeabi_ldivmod (quotient in r0:r1,
// remainder in r2:r3), which calls C code and so needs an aligned stack.
// Both give MIN_VALUE / -1 = MIN_VALUE and a remainder with the dividend's
// sign.
.macro LONG_DIVISION name, remainder
ENTRY \name
        orrs    ip, r2, r3
        beq     vylo_trap_arithmetic
        push    {r4, lr}
        cmp     r1, r0, asr #31
        cmpeq   r3, r2, asr #31
        bne     .Lwide\@
        cmn     r2, #1
        beq     .Lwide\@
        mov     r1, r2
        bl      __aeabi_idivmod         // a leaf: quotient in r0, remainder in r1
  .if \remainder
        mov     r0, r1
  .endif
        mov     r1, r0, asr #31
        pop     {r4, pc}
.Lwide\@:
        mov     r4, sp
        bic     sp, sp, #7
        bl      __aeabi_ldivmod
  .if \remainder
        mov     r0, r2
        mov     r1, r3
  .endif
        mov     sp, r4
        pop     {r4, pc}
END \name
.endm

LONG_DIVISION vylo_long_div, 0
LONG_DIVISION vylo_long_rem, 1
