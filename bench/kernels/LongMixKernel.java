// 64-bit xorshift, multiply, add, signed shifts and compares, no division.
public final class LongMixKernel extends Kernel {
    public int run(int n) {
        long s = 0x9E3779B97F4A7C15L;
        long acc = 0;
        long least = Long.MAX_VALUE;
        for (int i = 0; i < n; i++) {
            s ^= s << 13;
            s ^= s >>> 7;
            s ^= s << 17;
            long v = s * 0x2545F4914F6CDD1DL;
            acc += v >> 3;
            if (v < least) {
                least = v;
            }
            acc -= (long) i << 20;
        }
        return (int) (acc ^ (acc >>> 32)) ^ (int) least;
    }
}
