#include <string.h>
#include "kernels.h"

static uint64_t double_bits(double d) { uint64_t u; memcpy(&u, &d, 8); return u; }

uint32_t double_kernel(uint32_t n) {
    double a = 1.0;
    double b = 0.5;
    double s = 0.0;
    uint32_t acc = 0;
    for (uint32_t i = 0; i < n; i++) {
        a = a * 1.0000001 + 0.125;
        if (a > 5000.0) a = a - 4999.25;
        b = b / 1.00003 + a * 0.0001;
        s = s + (a - b) / 3.0;
        if (s > 100000.0) s = s - 200000.0;
        acc += (uint32_t)(int32_t)(s * 8.0) + (uint32_t)(int32_t)((double)(int32_t)(i & 1023) * b);
    }
    uint64_t bits = double_bits(a) ^ double_bits(b) * 31 ^ double_bits(s) * 961;
    return acc ^ (uint32_t)bits ^ (uint32_t)(bits >> 32);
}
