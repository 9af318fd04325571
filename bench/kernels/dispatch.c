#include "kernels.h"

/* Each shape a struct with a table of two functions, as the Java classes'
   method tables. */
struct shape;
struct shape_ops { int32_t (*measure)(const struct shape *); void (*grow)(struct shape *, int32_t); };
struct shape { const struct shape_ops *ops; int32_t w, h; };

static int32_t rect_measure(const struct shape *s) { return (int32_t)((uint32_t)s->w * (uint32_t)s->h); }
static void rect_grow(struct shape *s, int32_t k) { s->w = (int32_t)(((uint32_t)s->w + (uint32_t)k) & 1023); }
static int32_t square_measure(const struct shape *s) { return (int32_t)((uint32_t)s->w * (uint32_t)s->w); }
static void square_grow(struct shape *s, int32_t k) { s->w = (int32_t)(((uint32_t)s->w + (uint32_t)k) & 511); s->h = s->w; }
static int32_t tri_measure(const struct shape *s) { return (int32_t)sar32((uint32_t)s->w * (uint32_t)s->h, 1); }
static void tri_grow(struct shape *s, int32_t k) { s->h = (s->h ^ k) & 2047; }

static const struct shape_ops ops[3] = {
    { rect_measure, rect_grow }, { square_measure, square_grow }, { tri_measure, tri_grow },
};

uint32_t dispatch_kernel(uint32_t n) {
    struct shape shapes[16];
    for (int i = 0; i < 16; i++) {
        int kind = (i * 7) % 3;
        shapes[i].ops = &ops[kind];
        if (kind == 0) { shapes[i].w = i + 1; shapes[i].h = i + 3; }
        else if (kind == 1) { shapes[i].w = i + 2; shapes[i].h = i + 2; }
        else { shapes[i].w = i + 5; shapes[i].h = i; }
    }
    uint32_t acc = 0;
    for (uint32_t i = 0; i < n; i++) {
        struct shape *s = &shapes[i & 15];
        acc += (uint32_t)s->ops->measure(s);
        s->ops->grow(s, (int32_t)i);
    }
    return acc;
}
