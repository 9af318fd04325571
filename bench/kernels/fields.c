#include <stdlib.h>
#include "kernels.h"

struct cell { uint32_t a, b, c; struct cell *next; };

static uint32_t visits;

uint32_t fields_kernel(uint32_t n) {
    struct cell *cells[64];
    for (uint32_t i = 0; i < 64; i++) {
        cells[i] = calloc(1, sizeof(struct cell));
        cells[i]->a = i;
        cells[i]->b = i * 3;
        cells[i]->c = i * 5;
    }
    for (uint32_t i = 0; i < 64; i++) cells[i]->next = cells[(i + 17) & 63];
    visits = 0;
    for (uint32_t i = 0; i < n; i++) {
        struct cell *p = cells[i & 63];
        p->a += p->b ^ i;
        p->b = p->c + (p->a >> 3);
        p->c ^= p->next->a;
        visits++;
    }
    uint32_t sum = visits;
    for (uint32_t i = 0; i < 64; i++) sum = sum * 31 + cells[i]->a + cells[i]->b + cells[i]->c;
    for (uint32_t i = 0; i < 64; i++) free(cells[i]);
    return sum;
}
