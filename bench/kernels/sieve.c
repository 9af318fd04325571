#include <stdlib.h>
#include "kernels.h"

uint32_t sieve_kernel(uint32_t n) {
    const uint32_t size = 8192;
    unsigned char *composite = calloc(size + 1, 1);
    uint32_t sum = 0;
    for (uint32_t r = 0; r < n; r++) {
        for (uint32_t i = 0; i <= size; i++) composite[i] = 0;
        uint32_t count = 0;
        for (uint32_t i = 2; i <= size; i++) {
            if (!composite[i]) {
                count++;
                sum += i ^ r;
                for (uint32_t j = i + i; j <= size; j += i) composite[j] = 1;
            }
        }
        sum = sum * 31 + count;
    }
    free(composite);
    return sum;
}
