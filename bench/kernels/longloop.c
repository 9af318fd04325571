#include "kernels.h"

uint32_t longloop_kernel(uint32_t n) {
    uint64_t values[64] = { 0 };
    int64_t sum = 0;
    int64_t end = (int32_t)n;
    for (int64_t i = 0; i < end; i++) {
        int at = (int)(i & 63);
        uint64_t v = values[at] * 31u + (uint64_t)i;
        v ^= v >> (int)(i & 31);
        values[at] = v;
        if ((int64_t)v > sum) {
            sum = (int64_t)((uint64_t)sum + (uint64_t)((int64_t)v >> 7));
        } else {
            sum = (int64_t)((uint64_t)sum - ((uint64_t)i << 3));
        }
    }
    return (uint32_t)sum ^ (uint32_t)((uint64_t)sum >> 32) ^ (uint32_t)values[5];
}
