// A recursive static int function of one int: fib(20 + i % 4), n times.
public final class RecursionKernel extends Kernel {
    public int run(int n) {
        int acc = 0;
        for (int i = 0; i < n; i++) {
            acc = acc * 31 + fib(20 + (i & 3));
        }
        return acc;
    }

    static int fib(int k) {
        if (k < 2) {
            return k;
        }
        return fib(k - 1) + fib(k - 2);
    }
}
