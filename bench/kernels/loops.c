#include "kernels.h"

uint32_t loops_kernel(uint32_t n) {
    uint32_t acc = 0;
    for (uint32_t i = 0; i < n; i++)
        for (uint32_t j = 0; j < 100; j++)
            for (uint32_t k = 0; k < 10; k++)
                acc += (i ^ j) * k + (acc >> 7);
    return acc;
}
