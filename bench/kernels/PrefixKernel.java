// An int[] turned into its prefix sums, counted into a histogram and
// reversed in place.
public final class PrefixKernel extends Kernel {
    public int run(int n) {
        int[] a = new int[1000];
        int[] counts = new int[256];
        for (int i = 0; i < a.length; i++) {
            a[i] = i * 40503;
        }
        int acc = 0;
        for (int r = 0; r < n; r++) {
            for (int i = 1; i < a.length; i++) {
                a[i] += a[i - 1];
            }
            for (int i = 0; i < a.length; i++) {
                counts[(a[i] >>> 11) & 255]++;
            }
            for (int i = 0, j = a.length - 1; i < j; i++, j--) {
                int t = a[i];
                a[i] = a[j] ^ r;
                a[j] = t;
            }
            acc = acc * 31 + a[r & 511];
        }
        for (int i = 0; i < counts.length; i++) {
            acc = acc * 31 + counts[i];
        }
        return acc;
    }
}
