#include "kernels.h"

#define SIZE 500

uint32_t shellsort_kernel(uint32_t n) {
    int32_t a[SIZE];
    uint32_t seed = 12345;
    uint32_t sum = 0;
    for (uint32_t r = 0; r < n; r++) {
        for (int i = 0; i < SIZE; i++) {
            seed = seed * 1103515245u + 12345u;
            a[i] = (int32_t)sar32(seed, 8);
        }
        for (int gap = SIZE / 2; gap > 0; gap /= 2)
            for (int i = gap; i < SIZE; i++) {
                int32_t v = a[i];
                int j = i;
                while (j >= gap && a[j - gap] > v) {
                    a[j] = a[j - gap];
                    j -= gap;
                }
                a[j] = v;
            }
        sum = sum * 31 + (uint32_t)a[(int32_t)r % SIZE] + (uint32_t)a[SIZE / 2];
    }
    return sum;
}
