#include "kernels.h"

uint32_t strings_kernel(uint32_t n) {
    uint32_t acc = 0;
    char text[40];
    for (uint32_t i = 0; i < n; i++) {
        char *end = text;
        *end++ = 'i'; *end++ = 't'; *end++ = 'e'; *end++ = 'm';
        end = append_int(end, (int32_t)i);
        *end++ = ',';
        end = append_int(end, (int32_t)(i * 7 - 500));
        *end++ = ';';
        uint32_t hash = 0;
        for (const char *c = text; c < end; c++) hash = 31 * hash + (uint32_t)(unsigned char)*c;
        acc = acc * 31 + hash + (uint32_t)(end - text);
    }
    return acc;
}
