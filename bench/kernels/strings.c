#include "kernels.h"

/* Appends the decimal text of v as Java's Integer.toString writes it. */
static char *append_int(char *out, int32_t v) {
    char digits[12];
    int count = 0;
    uint32_t u = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
    do {
        digits[count++] = (char)('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) *out++ = '-';
    while (count > 0) *out++ = digits[--count];
    return out;
}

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
