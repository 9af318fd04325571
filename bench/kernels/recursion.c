#include "kernels.h"

static int32_t fib(int32_t k) {
    if (k < 2) return k;
    return fib(k - 1) + fib(k - 2);
}

uint32_t recursion_kernel(uint32_t n) {
    uint32_t acc = 0;
    for (uint32_t i = 0; i < n; i++) acc = acc * 31 + (uint32_t)fib(20 + (int32_t)(i & 3));
    return acc;
}
