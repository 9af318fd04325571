#include <string.h>
#include "kernels.h"

/* Appends the decimal text of v as Java's StringBuffer.append(int) writes it. */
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

static char *append_text(char *out, const char *s) {
    size_t len = strlen(s);
    memcpy(out, s, len);
    return out + len;
}

uint32_t stringbuffer_kernel(uint32_t n) {
    char text[96];
    uint32_t acc = 0;
    for (uint32_t i = 0; i < n; i++) {
        char *end = append_text(text, "row");
        end = append_int(end, (int32_t)i);
        *end++ = ':';
        for (int32_t k = 0; k < 4; k++) {
            *end++ = ' ';
            end = append_int(end, (int32_t)(i * 13 - (uint32_t)k * 1000));
            *end++ = ',';
        }
        end = append_text(end, "end");
        for (const char *c = text; c < end; c++) acc = acc * 31 + (uint32_t)(unsigned char)*c;
    }
    return acc;
}
