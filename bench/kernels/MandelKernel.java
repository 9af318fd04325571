// Mandelbrot escape counts over a 32 x 24 grid in doubles, n times,
// the view shifting a little each time.
public final class MandelKernel extends Kernel {
    public int run(int n) {
        int total = 0;
        for (int r = 0; r < n; r++) {
            double shift = (r & 15) * 0.001;
            for (int py = 0; py < 24; py++) {
                double ci = -1.2 + py * 0.1 + shift;
                for (int px = 0; px < 32; px++) {
                    double cr = -2.1 + px * 0.09 - shift;
                    double zr = 0.0;
                    double zi = 0.0;
                    int k = 0;
                    while (k < 64 && zr * zr + zi * zi <= 4.0) {
                        double t = zr * zr - zi * zi + cr;
                        zi = 2.0 * zr * zi + ci;
                        zr = t;
                        k++;
                    }
                    total = total * 31 + k;
                }
            }
        }
        return total;
    }
}
