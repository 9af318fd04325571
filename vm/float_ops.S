// Float and double operations for compiled code, with Java's results. A float
// is its bit pattern in one word; a double two words, low word first (a in
// r0:r1, b in r2:r3). Results: float and int in r0, double and long in r0:r1.
//
// Addition and subtraction are the kernel's own (float_add.cpp), as are the
// remainders (float_rem.cpp): libgcc's double addition rounds some
// differences wrongly (a power of two minus an operand whose exponent is 33
// below its own loses the bit below the last place). Products, quotients and the
// conversions from integers and between the formats are libgcc's ARM
// soft-float routines (frameless leaves): IEEE 754 round to nearest even with
// subnormals; a quiet NaN operand comes back as it is. What libgcc does not
// do the Java way is here: conversions to integers (saturation, NaN to 0),
// the compares, and the quiet NaN with its sign of f2d.
#include "vm/arith_asm.h"

// Addition is float_add.cpp's; a difference is the sum with the second
// operand's sign flipped (also of a NaN, whose sign Java leaves open).
ALIGNED_CALL vylo_float_fadd, vylo_float_fadd_nearest
ALIGNED_CALL vylo_float_dadd, vylo_float_dadd_nearest

ENTRY vylo_float_fsub
        eor     r1, r1, #0x80000000
        b       vylo_float_fadd
END vylo_float_fsub

ENTRY vylo_float_dsub
        eor     r3, r3, #0x80000000
        b       vylo_float_dadd
END vylo_float_dsub

ENTRY vylo_float_fmul
        b       __aeabi_fmul
END vylo_float_fmul

ENTRY vylo_float_fdiv
        b       __aeabi_fdiv
END vylo_float_fdiv

ENTRY vylo_float_dmul
        b       __aeabi_dmul
END vylo_float_dmul

ENTRY vylo_float_ddiv
        b       __aeabi_ddiv
END vylo_float_ddiv

ALIGNED_CALL vylo_float_frem, vylo_float_frem_exact
ALIGNED_CALL vylo_float_drem, vylo_float_drem_exact

// Negation flips the sign bit only, also of zeros and NaNs.
ENTRY vylo_float_fneg
        eor     r0, r0, #0x80000000
        bx      lr
END vylo_float_fneg

ENTRY vylo_float_dneg
        eor     r1, r1, #0x80000000
        bx      lr
END vylo_float_dneg

// ---------------------------------------------------------------- compares
// A NaN operand gives -1 (l variants) or 1 (g variants). Otherwise the sign-
// magnitude patterns are mapped to two's complement keys (a negative x to
// 0x80000000 - x), which order like the values and make -0 equal to +0.

ENTRY vylo_float_fcmpl
        mvn     r2, #0
        b       .Lfcmp
END vylo_float_fcmpl

ENTRY vylo_float_fcmpg
        mov     r2, #1
.Lfcmp:
        mov     r3, r0, lsl #1
        cmp     r3, #0xff000000
        movhi   r0, r2
        bxhi    lr
        mov     r3, r1, lsl #1
        cmp     r3, #0xff000000
        movhi   r0, r2
        bxhi    lr
        cmp     r0, #0
        rsblt   r0, r0, #0x80000000
        cmp     r1, #0
        rsblt   r1, r1, #0x80000000
        cmp     r0, r1
        movgt   r0, #1
        mvnlt   r0, #0
        moveq   r0, #0
        bx      lr
END vylo_float_fcmpg

// Branches to `nan` when the double in lo:hi is a NaN (exponent all ones and
// a non-zero fraction). Uses ip.
.macro BRANCH_IF_DOUBLE_NAN lo, hi, nan
        mov     ip, \hi, lsl #1
        cmp     ip, #0xffe00000
        cmpeq   \lo, #0
        bhi     \nan
.endm

ENTRY vylo_float_dcmpl
        BRANCH_IF_DOUBLE_NAN r0, r1, .Lminus_one
        BRANCH_IF_DOUBLE_NAN r2, r3, .Lminus_one
        b       .Ldcmp_ordered
.Lminus_one:
        mvn     r0, #0
        bx      lr
END vylo_float_dcmpl

ENTRY vylo_float_dcmpg
        BRANCH_IF_DOUBLE_NAN r0, r1, .Lplus_one
        BRANCH_IF_DOUBLE_NAN r2, r3, .Lplus_one
.Ldcmp_ordered:
        cmp     r1, #0
        bge     1f
        rsbs    r0, r0, #0
        rsc     r1, r1, #0x80000000
1:      cmp     r3, #0
        bge     2f
        rsbs    r2, r2, #0
        rsc     r3, r3, #0x80000000
2:      b       vylo_long_cmp           // the keys compare as longs
.Lplus_one:
        mov     r0, #1
        bx      lr
END vylo_float_dcmpg

// ------------------------------------------------- conversions between formats

ENTRY vylo_float_i2f
        b       __aeabi_i2f
END vylo_float_i2f

ENTRY vylo_float_i2d
        b       __aeabi_i2d
END vylo_float_i2d

ENTRY vylo_float_l2f
        b       __aeabi_l2f
END vylo_float_l2f

ENTRY vylo_float_l2d
        b       __aeabi_l2d
END vylo_float_l2d

ENTRY vylo_float_d2f
        b       __aeabi_d2f
END vylo_float_d2f

// libgcc keeps a NaN's payload; a NaN widens to the quiet NaN with its sign.
ENTRY vylo_float_f2d
        mov     ip, r0, lsl #1
        cmp     ip, #0xff000000
        bls     __aeabi_f2d
        and     r1, r0, #0x80000000
        orr     r1, r1, #0x7f000000
        orr     r1, r1, #0x00f80000
        mov     r0, #0
        bx      lr
END vylo_float_f2d

// ------------------------------------------------------ conversions to integers
// Truncation toward zero. With e the unbiased exponent: e < 0 gives 0; from
// 2^31 (int) or 2^63 (long) on, and for infinities, the largest or smallest
// value by the sign; a NaN gives 0. In range, the significand is put with its
// leading one at the top bit and shifted right by (width - 1) - e.

// e = the unbiased exponent of a float; the flags compare e with 0.
.macro FLOAT_EXPONENT e, bits
        mov     \e, \bits, lsl #1
        mov     \e, \e, lsr #24
        subs    \e, \e, #127
.endm

// e = the unbiased exponent of a double (from its high word), as above.
.macro DOUBLE_EXPONENT e, high
        mov     \e, \high, lsl #1
        mov     \e, \e, lsr #21
        sub     \e, \e, #0x400        // 1023 is no ARM immediate: two steps
        adds    \e, \e, #1
.endm

ENTRY vylo_float_f2i
        FLOAT_EXPONENT r2, r0
        blt     .Lzero_int
        cmp     r2, #31
        bge     .Lf2i_large
        mov     r1, r0, lsl #8
        orr     r1, r1, #0x80000000
        rsb     r2, r2, #31
        mov     r1, r1, lsr r2
        cmp     r0, #0
        rsblt   r1, r1, #0
        mov     r0, r1
        bx      lr
.Lf2i_large:
        mov     r1, r0, lsl #1
        cmp     r1, #0xff000000
        bhi     .Lzero_int
        cmp     r0, #0
.Lsaturate_int:                         // flags: the sign of the operand
        mvnge   r0, #0x80000000
        movlt   r0, #0x80000000
        bx      lr
.Lzero_int:
        mov     r0, #0
        bx      lr
END vylo_float_f2i

ENTRY vylo_float_d2i
        DOUBLE_EXPONENT r2, r1
        blt     .Lzero_int
        cmp     r2, #31
        bge     .Ld2i_large
        mov     ip, r1, lsl #11
        orr     ip, ip, r0, lsr #21
        orr     ip, ip, #0x80000000
        rsb     r2, r2, #31
        mov     r0, ip, lsr r2
        cmp     r1, #0
        rsblt   r0, r0, #0
        bx      lr
.Ld2i_large:
        BRANCH_IF_DOUBLE_NAN r0, r1, .Lzero_int
        cmp     r1, #0
        b       .Lsaturate_int
END vylo_float_d2i

// hi:lo >>= count, for a count of 1 to 63; uses tmp.
.macro LSR64 hi, lo, count, tmp
        subs    \tmp, \count, #32
        movpl   \lo, \hi, lsr \tmp
        movpl   \hi, #0
        bpl     .Lshifted\@
        rsb     \tmp, \count, #32
        mov     \lo, \lo, lsr \count
        orr     \lo, \lo, \hi, lsl \tmp
        mov     \hi, \hi, lsr \count
.Lshifted\@:
.endm

ENTRY vylo_float_f2l
        FLOAT_EXPONENT r2, r0
        blt     .Lzero_long
        cmp     r2, #63
        bge     .Lf2l_large
        mov     r1, r0, lsl #8          // r1:r3 = significand, leading one at bit 63
        orr     r1, r1, #0x80000000
        mov     r3, #0
        rsb     r2, r2, #63
        LSR64   r1, r3, r2, ip
        cmp     r0, #0
        mov     r0, r3
        b       .Lapply_sign_long
.Lf2l_large:
        mov     r1, r0, lsl #1
        cmp     r1, #0xff000000
        bhi     .Lzero_long
        cmp     r0, #0
        b       .Lsaturate_long
END vylo_float_f2l

ENTRY vylo_float_d2l
        DOUBLE_EXPONENT r2, r1
        blt     .Lzero_long
        cmp     r2, #63
        bge     .Ld2l_large
        mov     ip, r1, lsl #11         // ip:r3 = significand, leading one at bit 63
        orr     ip, ip, r0, lsr #21
        orr     ip, ip, #0x80000000
        mov     r3, r0, lsl #11
        rsb     r2, r2, #63
        LSR64   ip, r3, r2, r0
        cmp     r1, #0
        mov     r0, r3
        mov     r1, ip
.Lapply_sign_long:                      // flags: the sign of the operand
        bxge    lr
        rsbs    r0, r0, #0
        rsc     r1, r1, #0
        bx      lr
.Ld2l_large:
        BRANCH_IF_DOUBLE_NAN r0, r1, .Lzero_long
        cmp     r1, #0
.Lsaturate_long:                        // flags: the sign of the operand
        mvnge   r0, #0
        mvnge   r1, #0x80000000
        movlt   r0, #0
        movlt   r1, #0x80000000
        bx      lr
.Lzero_long:
        mov     r0, #0
        mov     r1, #0
        bx      lr
END vylo_float_d2l
