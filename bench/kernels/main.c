/* Runs the kernels named by the first argument, "name:n,name:n,...", each
   as many times as the second argument says, printing one line per run:
   the name, the time in microseconds and the checksum in hex. "ready"
   comes first, as from the Java runner. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include "kernels.h"

static const struct { const char *name; uint32_t (*run)(uint32_t n); } kernels[] = {
    { "sieve", sieve_kernel },         { "loops", loops_kernel },
    { "long", long_kernel },           { "float", float_kernel },
    { "double", double_kernel },       { "arraycopy", arraycopy_kernel },
    { "virtual", virtual_kernel },     { "interface", interface_kernel },
    { "fields", fields_kernel },       { "alloc", alloc_kernel },
    { "strings", strings_kernel },     { "hashtable", hashtable_kernel },
    { "sync", sync_kernel },           { "exceptions", exceptions_kernel },
    { "recursion", recursion_kernel }, { "matrix", matrix_kernel },
    { "stringbuffer", stringbuffer_kernel }, { "shellsort", shellsort_kernel },
    { "arraysum", arraysum_kernel },   { "longmix", longmix_kernel },
    { "dispatch", dispatch_kernel },   { "particles", particles_kernel },
    { "prefix", prefix_kernel },       { "mandel", mandel_kernel },
    { "longloop", longloop_kernel },
};

static long long micros(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s name:n,... runs\n", argv[0]);
        return 2;
    }
    int runs = atoi(argv[2]);
    printf("ready\n");
    for (char *item = strtok(argv[1], ","); item != NULL; item = strtok(NULL, ",")) {
        char *colon = strchr(item, ':');
        if (colon == NULL) {
            fprintf(stderr, "no size in %s\n", item);
            return 2;
        }
        *colon = '\0';
        uint32_t n = (uint32_t)strtoul(colon + 1, NULL, 10);
        size_t k = 0;
        while (k < sizeof kernels / sizeof kernels[0] && strcmp(kernels[k].name, item) != 0) k++;
        if (k == sizeof kernels / sizeof kernels[0]) {
            printf("%s unknown\n", item);
            continue;
        }
        for (int r = 0; r < runs; r++) {
            long long t0 = micros();
            uint32_t sum = kernels[k].run(n);
            long long t1 = micros();
            printf("%s %lld %08x\n", item, t1 - t0, (unsigned)sum);
            fflush(stdout);
        }
    }
    return 0;
}
