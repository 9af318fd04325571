// A long loop counter, a long[] of running values, variable shifts and
// long compares that choose the branch.
public final class LongLoopKernel extends Kernel {
    public int run(int n) {
        long[] values = new long[64];
        long sum = 0;
        long end = n;
        for (long i = 0; i < end; i++) {
            int at = (int) (i & 63);
            long v = values[at] * 31 + i;
            v ^= v >>> (int) (i & 31);
            values[at] = v;
            if (v > sum) {
                sum += v >> 7;
            } else {
                sum -= i << 3;
            }
        }
        return (int) sum ^ (int) (sum >>> 32) ^ (int) values[5];
    }
}
