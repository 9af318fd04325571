#include "kernels.h"

uint32_t long_kernel(uint32_t n) {
    uint64_t x = 0x123456789ABCDEFULL;
    uint64_t acc = 0;
    for (uint32_t i = 0; i < n; i++) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        uint64_t y = x >> 17;
        acc += y / (uint64_t)((i & 1023) + 1);
        acc ^= (uint64_t)((int64_t)x % 1000003LL);
        acc += (uint64_t)((int64_t)x >> 40) * (uint64_t)i;
    }
    return (uint32_t)(acc ^ (acc >> 32));
}
