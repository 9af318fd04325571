#include <stdlib.h>
#include "kernels.h"

#define SIZE 100

uint32_t matrix_kernel(uint32_t n) {
    /* Rows allocated one by one, as Java's int[][] holds them. */
    int32_t **a = malloc(SIZE * sizeof *a), **b = malloc(SIZE * sizeof *b), **c = malloc(SIZE * sizeof *c);
    for (int i = 0; i < SIZE; i++) {
        a[i] = malloc(SIZE * sizeof **a);
        b[i] = malloc(SIZE * sizeof **b);
        c[i] = malloc(SIZE * sizeof **c);
    }
    for (int i = 0; i < SIZE; i++)
        for (int j = 0; j < SIZE; j++) {
            a[i][j] = (i * 7 + j * 3) & 15;
            b[i][j] = (i ^ j) - 8;
        }
    uint32_t sum = 0;
    for (uint32_t r = 0; r < n; r++) {
        for (int i = 0; i < SIZE; i++)
            for (int j = 0; j < SIZE; j++) {
                uint32_t s = 0;
                for (int k = 0; k < SIZE; k++) s += (uint32_t)a[i][k] * (uint32_t)b[k][j];
                c[i][j] = (int32_t)s;
            }
        for (int i = 0; i < SIZE; i++)
            for (int j = 0; j < SIZE; j++) {
                sum = sum * 31 + (uint32_t)c[i][j];
                a[i][j] = (c[i][j] >> 4) & 15;
            }
    }
    for (int i = 0; i < SIZE; i++) {
        free(a[i]);
        free(b[i]);
        free(c[i]);
    }
    free(a);
    free(b);
    free(c);
    return sum;
}
