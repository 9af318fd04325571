#include "kernels.h"

/* Objects reached through an interface: one function pointer per method. */
struct mixer { uint32_t (*mix)(uint32_t a, uint32_t b); };

static uint32_t adder_mix(uint32_t a, uint32_t b) { return a + b; }
static uint32_t rotator_mix(uint32_t a, uint32_t b) { return (a << 5 | a >> 27) ^ b; }
static uint32_t multiplier_mix(uint32_t a, uint32_t b) { return a * 33 + b; }

uint32_t interface_kernel(uint32_t n) {
    struct mixer mixers[4] = { { adder_mix }, { rotator_mix }, { multiplier_mix }, { rotator_mix } };
    struct mixer *volatile table = mixers; /* kept opaque: the calls stay indirect */
    struct mixer *m = table;
    uint32_t acc = 17;
    for (uint32_t i = 0; i < n; i++) acc = m[i & 3].mix(acc, i);
    return acc;
}
