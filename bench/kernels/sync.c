#include <pthread.h>
#include "kernels.h"

/* Java's monitors here are uncontended mutexes, one per object. */
struct counter { pthread_mutex_t lock; uint32_t value; };

static uint32_t counter_add(struct counter *c, uint32_t d) {
    pthread_mutex_lock(&c->lock);
    c->value += d;
    uint32_t v = c->value;
    pthread_mutex_unlock(&c->lock);
    return v;
}

uint32_t sync_kernel(uint32_t n) {
    struct counter counter = { PTHREAD_MUTEX_INITIALIZER, 0 };
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    uint32_t acc = 0;
    for (uint32_t i = 0; i < n; i++) {
        acc ^= counter_add(&counter, i);
        pthread_mutex_lock(&lock);
        acc += i;
        pthread_mutex_unlock(&lock);
    }
    return acc;
}
