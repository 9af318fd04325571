// Double-precision multiply, add, divide, compare and conversions.
public final class DoubleKernel extends Kernel {
    public int run(int n) {
        double a = 1.0;
        double b = 0.5;
        double s = 0.0;
        int acc = 0;
        for (int i = 0; i < n; i++) {
            a = a * 1.0000001 + 0.125;
            if (a > 5000.0) {
                a = a - 4999.25;
            }
            b = b / 1.00003 + a * 0.0001;
            s = s + (a - b) / 3.0;
            if (s > 100000.0) {
                s = s - 200000.0;
            }
            acc += (int) (s * 8.0) + (int) ((double) (i & 1023) * b);
        }
        long bits = Double.doubleToLongBits(a) ^ Double.doubleToLongBits(b) * 31 ^ Double.doubleToLongBits(s) * 961;
        return acc ^ (int) bits ^ (int) (bits >>> 32);
    }
}
