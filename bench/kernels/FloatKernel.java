// Single-precision multiply, add, divide, compare and conversions.
public final class FloatKernel extends Kernel {
    public int run(int n) {
        float a = 1.0f;
        float b = 0.5f;
        float s = 0.0f;
        int acc = 0;
        for (int i = 0; i < n; i++) {
            a = a * 1.000001f + 0.25f;
            if (a > 1000.0f) {
                a = a - 999.5f;
            }
            b = b / 1.0001f + a * 0.001f;
            s = s + (a - b);
            if (s > 10000.0f) {
                s = s - 20000.0f;
            }
            acc += (int) (s * 16.0f) + (int) ((float) (i & 255) * b);
        }
        return acc ^ Float.floatToIntBits(a) ^ Float.floatToIntBits(b) * 31 ^ Float.floatToIntBits(s) * 961;
    }
}
