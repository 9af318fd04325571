#include "kernels.h"

uint32_t longmix_kernel(uint32_t n) {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    uint64_t acc = 0;
    int64_t least = INT64_MAX;
    for (uint32_t i = 0; i < n; i++) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        uint64_t v = s * 0x2545F4914F6CDD1Dull;
        acc += (uint64_t)((int64_t)v >> 3);
        if ((int64_t)v < least) least = (int64_t)v;
        acc -= (uint64_t)(int64_t)(int32_t)i << 20;
    }
    return (uint32_t)(acc ^ (acc >> 32)) ^ (uint32_t)least;
}
