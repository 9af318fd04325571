/* The C versions of the benchmark kernels: each does n units of the same
   work as its Java class and returns the same checksum. Java's int and long
   are uint32_t and uint64_t here (wrapping); signed views are taken only
   where Java's operation is signed (>>, /, %, compares, conversions). */
#ifndef VYLO_BENCH_KERNELS_H
#define VYLO_BENCH_KERNELS_H
#include <stdint.h>

uint32_t sieve_kernel(uint32_t n);
uint32_t loops_kernel(uint32_t n);
uint32_t long_kernel(uint32_t n);
uint32_t float_kernel(uint32_t n);
uint32_t double_kernel(uint32_t n);
uint32_t arraycopy_kernel(uint32_t n);
uint32_t virtual_kernel(uint32_t n);
uint32_t interface_kernel(uint32_t n);
uint32_t fields_kernel(uint32_t n);
uint32_t alloc_kernel(uint32_t n);
uint32_t strings_kernel(uint32_t n);
uint32_t hashtable_kernel(uint32_t n);
uint32_t sync_kernel(uint32_t n);
uint32_t exceptions_kernel(uint32_t n);
uint32_t recursion_kernel(uint32_t n);
uint32_t matrix_kernel(uint32_t n);
uint32_t stringbuffer_kernel(uint32_t n);
uint32_t shellsort_kernel(uint32_t n);
uint32_t arraysum_kernel(uint32_t n);
uint32_t longmix_kernel(uint32_t n);
uint32_t dispatch_kernel(uint32_t n);
uint32_t particles_kernel(uint32_t n);
uint32_t prefix_kernel(uint32_t n);
uint32_t mandel_kernel(uint32_t n);
uint32_t longloop_kernel(uint32_t n);

/* Appends the decimal text of v as Java's Integer.toString and
   StringBuffer.append(int) write it; returns the end. */
static inline char *append_int(char *out, int32_t v) {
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

/* Java's >> on an int. */
static inline uint32_t sar32(uint32_t x, int s) { return (uint32_t)((int32_t)x >> s); }

#endif
