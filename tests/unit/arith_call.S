// Calls into the arithmetic run time the way compiled code does, for the
// tests: argument words in r0-r3, a stack only 4-byte aligned, a plain call
// whose return address is a known label.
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

