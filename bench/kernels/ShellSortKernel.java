// Shell sort of 500 pseudo-random ints, n times, halving the gap.
public final class ShellSortKernel extends Kernel {
    public int run(int n) {
        int size = 500;
        int[] a = new int[size];
        int seed = 12345;
        int sum = 0;
        for (int r = 0; r < n; r++) {
            for (int i = 0; i < size; i++) {
                seed = seed * 1103515245 + 12345;
                a[i] = seed >> 8;
            }
            for (int gap = size / 2; gap > 0; gap /= 2) {
                for (int i = gap; i < size; i++) {
                    int v = a[i];
                    int j = i;
                    while (j >= gap && a[j - gap] > v) {
                        a[j] = a[j - gap];
                        j -= gap;
                    }
                    a[j] = v;
                }
            }
            sum = sum * 31 + a[r % size] + a[size / 2];
        }
        return sum;
    }
}
