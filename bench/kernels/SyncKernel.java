// Uncontended synchronized method calls and synchronized blocks.
public final class SyncKernel extends Kernel {
    static final class Counter {
        private int value;

        synchronized int add(int d) {
            value += d;
            return value;
        }
    }

    public int run(int n) {
        Counter counter = new Counter();
        Object lock = new Object();
        int acc = 0;
        for (int i = 0; i < n; i++) {
            acc ^= counter.add(i);
            synchronized (lock) {
                acc += i;
            }
        }
        return acc;
    }
}
