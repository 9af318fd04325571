// Int division and remainder for compiled code (a in r0, b in r1, result in
// r0). Frameless until the divisor is known to be non-zero, so a zero divisor
// reaches the arithmetic trap with lr still the compiled call's return
// address: the trap reports the call site (lr - 4).
//
// libgcc's __aeabi_idiv and __aeabi_idivmod truncate toward zero and give
// MIN_VALUE / -1 = MIN_VALUE and MIN_VALUE % -1 = 0, as Java does.
#include "vm/arith_asm.h"

ENTRY vylo_arith_idiv
        cmp     r1, #0
        beq     vylo_trap_arithmetic
        b       __aeabi_idiv
END vylo_arith_idiv

ENTRY vylo_arith_irem
        cmp     r1, #0
        beq     vylo_trap_arithmetic
        str     lr, [sp, #-4]!          // __aeabi_idivmod is a leaf: no alignment needed
        bl      __aeabi_idivmod         // quotient in r0, remainder in r1
        mov     r0, r1
        ldr     pc, [sp], #4
END vylo_arith_irem
