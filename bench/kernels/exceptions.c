#include <setjmp.h>
#include "kernels.h"

/* A throw is a longjmp to the catching loop, carrying its code in a global. */
static jmp_buf handler;
static uint32_t thrown_code;

static __attribute__((noinline)) uint32_t deep(uint32_t i, int depth) {
    if (depth == 0) {
        if ((i & 1) == 0) {
            thrown_code = i;
            longjmp(handler, 1);
        }
        return i;
    }
    return deep(i, depth - 1) + 1;
}

uint32_t exceptions_kernel(uint32_t n) {
    volatile uint32_t acc = 0;
    for (uint32_t i = 0; i < n; i++) {
        if (setjmp(handler) == 0) {
            acc += deep(i, 2);
        } else {
            acc = acc * 31 + thrown_code;
        }
    }
    return acc;
}
