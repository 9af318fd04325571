package java.lang;

// The one Runtime of the VM: exit and the heap's figures.
public class Runtime {
    private static Runtime runtime;

    private Runtime() {
    }

    // Created on first use, without a lock: a race can only make a second
    // one before the static is written.
    public static Runtime getRuntime() {
        if (runtime == null) {
            runtime = new Runtime();
        }
        return runtime;
    }

    public void exit(int status) {
        System.exit(status);
    }

    public long freeMemory() {
        return freeBytes() & 0xffffffffL;
    }

    public long totalMemory() {
        return totalBytes() & 0xffffffffL;
    }

    public void gc() {
        System.gc();
    }

    private static native int freeBytes();

    private static native int totalBytes();
}
