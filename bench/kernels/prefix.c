#include "kernels.h"

uint32_t prefix_kernel(uint32_t n) {
    uint32_t a[1000];
    uint32_t counts[256] = { 0 };
    for (int i = 0; i < 1000; i++) a[i] = (uint32_t)i * 40503u;
    uint32_t acc = 0;
    for (uint32_t r = 0; r < n; r++) {
        for (int i = 1; i < 1000; i++) a[i] += a[i - 1];
        for (int i = 0; i < 1000; i++) counts[(a[i] >> 11) & 255]++;
        for (int i = 0, j = 999; i < j; i++, j--) {
            uint32_t t = a[i];
            a[i] = a[j] ^ r;
            a[j] = t;
        }
        acc = acc * 31 + a[r & 511];
    }
    for (int i = 0; i < 256; i++) acc = acc * 31 + counts[i];
    return acc;
}
