#include <stdlib.h>
#include "kernels.h"

/* A chained hash table of int keys and values, as java.util.Hashtable keeps
   Integer keys (the hash is the value itself). */
struct entry { uint32_t key; uint32_t value; struct entry *next; };
enum { BUCKETS = 1021 };

static struct entry *find(struct entry **buckets, uint32_t key) {
    struct entry *e = buckets[(key & 0x7FFFFFFF) % BUCKETS];
    while (e != NULL && e->key != key) e = e->next;
    return e;
}

uint32_t hashtable_kernel(uint32_t n) {
    struct entry **buckets = calloc(BUCKETS, sizeof *buckets);
    uint32_t size = 0;
    for (uint32_t k = 0; k < 512; k++) {
        uint32_t key = k * 7919;
        struct entry *e = find(buckets, key);
        if (e == NULL) {
            e = malloc(sizeof *e);
            e->key = key;
            e->next = buckets[(key & 0x7FFFFFFF) % BUCKETS];
            buckets[(key & 0x7FFFFFFF) % BUCKETS] = e;
            size++;
        }
        e->value = k;
    }
    uint32_t acc = 0;
    for (uint32_t i = 0; i < n; i++) {
        struct entry *e = find(buckets, (i & 1023) * 7919);
        acc = acc * 31 + (e == NULL ? 0xFFFFFFFFu : e->value);
    }
    for (uint32_t b = 0; b < BUCKETS; b++) {
        struct entry *e = buckets[b];
        while (e != NULL) {
            struct entry *next = e->next;
            free(e);
            e = next;
        }
    }
    free(buckets);
    return acc + size;
}
