#include "kernels.h"

/* An abstract class with three subclasses: a table of functions per class. */
struct step;
struct step_class { uint32_t (*apply)(const struct step *self, uint32_t x); };
struct step { const struct step_class *cls; uint32_t k; };

static uint32_t add_apply(const struct step *self, uint32_t x) { return x + self->k; }
static uint32_t mul_apply(const struct step *self, uint32_t x) { return x * self->k; }
static uint32_t xor_apply(const struct step *self, uint32_t x) { return (x ^ self->k) >> 1; }
static const struct step_class add_class = { add_apply };
static const struct step_class mul_class = { mul_apply };
static const struct step_class xor_class = { xor_apply };

uint32_t virtual_kernel(uint32_t n) {
    struct step steps[4] = { { &add_class, 3 }, { &mul_class, 5 }, { &xor_class, 0x5A5A5A5A }, { &add_class, 7 } };
    struct step *volatile table = steps; /* kept opaque: the calls stay indirect */
    struct step *s = table;
    uint32_t acc = 1;
    for (uint32_t i = 0; i < n; i++) acc = s[i & 3].cls->apply(&s[i & 3], acc) + i;
    return acc;
}
