// Sieve of Eratosthenes up to 8192, n times.
public final class SieveKernel extends Kernel {
    public int run(int n) {
        int size = 8192;
        boolean[] composite = new boolean[size + 1];
        int sum = 0;
        for (int r = 0; r < n; r++) {
            for (int i = 0; i <= size; i++) {
                composite[i] = false;
            }
            int count = 0;
            for (int i = 2; i <= size; i++) {
                if (!composite[i]) {
                    count++;
                    sum += i ^ r;
                    for (int j = i + i; j <= size; j += i) {
                        composite[j] = true;
                    }
                }
            }
            sum = sum * 31 + count;
        }
        return sum;
    }
}
