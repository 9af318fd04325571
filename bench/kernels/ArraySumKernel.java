// Sums and updates every element of a 1000-int array, n times.
public final class ArraySumKernel extends Kernel {
    public int run(int n) {
        int size = 1000;
        int[] a = new int[size];
        for (int i = 0; i < size; i++) {
            a[i] = i * 3;
        }
        int sum = 0;
        for (int r = 0; r < n; r++) {
            for (int i = 0; i < a.length; i++) {
                int v = a[i];
                sum += v;
                a[i] = v + (i ^ r);
            }
            sum = sum * 31 + a[r % size];
        }
        return sum;
    }
}
