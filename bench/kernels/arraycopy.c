#include <stdlib.h>
#include <string.h>
#include "kernels.h"

uint32_t arraycopy_kernel(uint32_t n) {
    const uint32_t size = 4096;
    uint32_t *a = calloc(size, 4);
    uint32_t *b = calloc(size, 4);
    for (uint32_t i = 0; i < size; i++) a[i] = i * 0x9E3779B1u;
    uint32_t sum = 0;
    int32_t max = 0;
    for (uint32_t r = 0; r < n; r++) {
        memmove(b, a + (r & 255), 3840 * 4);
        for (uint32_t i = 0; i < 3840; i++) {
            uint32_t v = b[i];
            sum += v;
            if ((int32_t)v > max) max = (int32_t)v;
        }
        memmove(a, a + 1, (size - 1) * 4);
        a[size - 1] = sum ^ r;
    }
    free(a);
    free(b);
    return sum * 31 + (uint32_t)max;
}
