#include "kernels.h"

struct particle { int32_t x, y, vx, vy; };

uint32_t particles_kernel(uint32_t n) {
    struct particle ps[32];
    for (int i = 0; i < 32; i++) {
        ps[i].x = i * 37 % 1000;
        ps[i].y = i * 91 % 1000;
        ps[i].vx = i % 7 - 3;
        ps[i].vy = i % 5 - 2;
    }
    uint32_t bounces = 0;
    for (uint32_t step = 0; step < n; step++) {
        for (int i = 0; i < 32; i++) {
            struct particle *p = &ps[i];
            p->x += p->vx;
            p->y += p->vy;
            if (p->x < 0 || p->x >= 1000) {
                p->vx = -p->vx;
                p->x += 2 * p->vx;
                bounces++;
            }
            if (p->y < 0 || p->y >= 1000) {
                p->vy = -p->vy;
                p->y += 2 * p->vy;
                bounces++;
            }
        }
    }
    uint32_t sum = bounces;
    for (int i = 0; i < 32; i++) sum = sum * 31 + (uint32_t)ps[i].x * 1009 + (uint32_t)ps[i].y;
    return sum;
}
