// System.arraycopy between and within int arrays, then a scan for the sum
// and the largest element.
public final class ArrayCopyKernel extends Kernel {
    public int run(int n) {
        int size = 4096;
        int[] a = new int[size];
        int[] b = new int[size];
        for (int i = 0; i < size; i++) {
            a[i] = i * 0x9E3779B1;
        }
        int sum = 0;
        int max = 0;
        for (int r = 0; r < n; r++) {
            System.arraycopy(a, r & 255, b, 0, 3840);
            for (int i = 0; i < 3840; i++) {
                int v = b[i];
                sum += v;
                if (v > max) {
                    max = v;
                }
            }
            System.arraycopy(a, 1, a, 0, size - 1);
            a[size - 1] = sum ^ r;
        }
        return sum * 31 + max;
    }
}
