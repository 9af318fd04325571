// Runtime's figures: free memory falls while data is held, grows again once
// it is dropped and the collector has run, and never exceeds the total.
public class MemoryAfterGc implements Runnable {
    // 64 arrays of 16 KB, made in a frame of their own.
    static Object[] hold() {
        Object[] held = new Object[64];
        for (int i = 0; i < held.length; i++) {
            held[i] = new byte[16 * 1024];
        }
        return held;
    }

    public void run() {
        Runtime runtime = Runtime.getRuntime();
        System.out.println("one runtime: " + (runtime == Runtime.getRuntime()));
        long total = runtime.totalMemory();
        System.gc();
        long before = runtime.freeMemory();
        Object[] held = hold();
        long holding = runtime.freeMemory();
        System.out.println("holding 1 MB: free fell by at least 1 MB " + (before - holding >= 1024 * 1024));
        held = null;
        System.gc();
        long afterSystemGc = runtime.freeMemory();
        System.out.println("dropped, System.gc: free grew by at least 1 MB " + (afterSystemGc - holding >= 1024 * 1024));
        held = hold();
        long holdingAgain = runtime.freeMemory();
        held = null;
        runtime.gc();
        long afterRuntimeGc = runtime.freeMemory();
        System.out.println("dropped, Runtime.gc: free grew by at least 1 MB "
                + (afterRuntimeGc - holdingAgain >= 1024 * 1024));
        System.out.println("free within total: " + (afterRuntimeGc > 0 && afterRuntimeGc <= total)
                + ", total steady: " + (total == runtime.totalMemory()));
    }
}
