// 64-bit multiply, add, shifts, division and remainder.
public final class LongKernel extends Kernel {
    public int run(int n) {
        long x = 0x123456789ABCDEFL;
        long acc = 0;
        for (int i = 0; i < n; i++) {
            x = x * 6364136223846793005L + 1442695040888963407L;
            long y = x >>> 17;
            acc += y / ((i & 1023) + 1);
            acc ^= x % 1000003L;
            acc += (x >> 40) * i;
        }
        return (int) (acc ^ (acc >>> 32));
    }
}
