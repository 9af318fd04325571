// Calls into the arithmetic run time the way compiled code does, for the
// tests: argument words in r0-r3, a stack only 4-byte aligned, a plain call
// whose return address is a known label. Also a stand-in for the arithmetic
// trap that records the lr it was entered with and returns to it.
#include "vm/arith_asm.h"

// uint64_t vylo_test_call_words(const void* entry, const uint32_t words[4])
ENTRY vylo_test_call_words
        push    {r4, r5, r6, lr}
        mov     r6, sp
        bic     sp, sp, #7
        sub     sp, sp, #4              // compiled frames are only 4-aligned
        mov     ip, r0
        ldm     r1, {r0-r3}
        blx     ip
        .global vylo_test_call_return
vylo_test_call_return:
        mov     sp, r6
        pop     {r4, r5, r6, pc}
END vylo_test_call_words

// Weak: once the kernel's own trap is linked in it takes this one's place,
// and the zero-divisor cases must then catch the thrown exception instead.
        .weak   vylo_trap_arithmetic
        .type   vylo_trap_arithmetic, %function
        .global vylo_test_trap_stand_in
vylo_trap_arithmetic:
vylo_test_trap_stand_in:
        ldr     ip, =vylo_test_trap_lr
        str     lr, [ip]
        mov     r0, #0
        mov     r1, #0
        bx      lr
        .ltorg
        .size   vylo_trap_arithmetic, . - vylo_trap_arithmetic

        .data
        .global vylo_test_trap_lr
        .p2align 2
vylo_test_trap_lr:
        .word   0
