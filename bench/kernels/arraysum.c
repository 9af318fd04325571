#include "kernels.h"

#define SIZE 1000

uint32_t arraysum_kernel(uint32_t n) {
    uint32_t a[SIZE];
    for (uint32_t i = 0; i < SIZE; i++) a[i] = i * 3;
    uint32_t sum = 0;
    for (uint32_t r = 0; r < n; r++) {
        for (uint32_t i = 0; i < SIZE; i++) {
            uint32_t v = a[i];
            sum += v;
            a[i] = v + (i ^ r);
        }
        sum = sum * 31 + a[(int32_t)r % SIZE];
    }
    return sum;
}
