#include <string.h>
#include "kernels.h"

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
