package java.lang;

// The root class. Its operations sit on the kernel: identity hash, monitors
// and the class of an object come from the object header.
public class Object {
    public Object() {
    }

    public final native Class getClass();

    // Not native: calls through the hashCode slot then need no register
    // save, which matters for the classes that override it.
    public int hashCode() {
        return System.identityHashCode(this);
    }

    public boolean equals(Object obj) {
        return this == obj;
    }

    public String toString() {
        return getClass().getName() + "@" + Integer.toHexString(hashCode());
    }

    public final native void notify();

    public final native void notifyAll();

    public final void wait() throws InterruptedException {
        waitMicros(0);
    }

    public final void wait(long timeout) throws InterruptedException {
        if (timeout < 0) {
            throw new IllegalArgumentException();
        }
        wait(timeout, 0);
    }

    public final void wait(long timeout, int nanos) throws InterruptedException {
        if (timeout < 0 || nanos < 0 || nanos >= 1000000) {
            throw new IllegalArgumentException();
        }
        if (timeout > 9223372036854775L) {
            timeout = 9223372036854775L;
            nanos = 0;
        }
        waitMicros(timeout * 1000 + nanos / 1000);
    }

    // Owner check, inflation, the wait itself and the interrupt test: 0 waits without a time-out.
    private final native void waitMicros(long micros) throws InterruptedException;
}
