#include <string.h>
#include "kernels.h"

static uint32_t float_bits(float f) { uint32_t u; memcpy(&u, &f, 4); return u; }

uint32_t float_kernel(uint32_t n) {
    float a = 1.0f;
    float b = 0.5f;
    float s = 0.0f;
    uint32_t acc = 0;
    for (uint32_t i = 0; i < n; i++) {
        a = a * 1.000001f + 0.25f;
        if (a > 1000.0f) a = a - 999.5f;
        b = b / 1.0001f + a * 0.001f;
        s = s + (a - b);
        if (s > 10000.0f) s = s - 20000.0f;
        acc += (uint32_t)(int32_t)(s * 16.0f) + (uint32_t)(int32_t)((float)(int32_t)(i & 255) * b);
    }
    return acc ^ float_bits(a) ^ float_bits(b) * 31 ^ float_bits(s) * 961;
}
