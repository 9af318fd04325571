#include "kernels.h"

uint32_t mandel_kernel(uint32_t n) {
    uint32_t total = 0;
    for (uint32_t r = 0; r < n; r++) {
        double shift = (double)(int32_t)(r & 15) * 0.001;
        for (int py = 0; py < 24; py++) {
            double ci = -1.2 + py * 0.1 + shift;
            for (int px = 0; px < 32; px++) {
                double cr = -2.1 + px * 0.09 - shift;
                double zr = 0.0, zi = 0.0;
                int k = 0;
                while (k < 64 && zr * zr + zi * zi <= 4.0) {
                    double t = zr * zr - zi * zi + cr;
                    zi = 2.0 * zr * zi + ci;
                    zr = t;
                    k++;
                }
                total = total * 31 + (uint32_t)k;
            }
        }
    }
    return total;
}
