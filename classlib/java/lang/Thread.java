package java.lang;

// A Java thread; the scheduler keeps its state in the VMThread record.
public class Thread implements Runnable {
    public static final int MIN_PRIORITY = 1;
    public static final int NORM_PRIORITY = 5;
    public static final int MAX_PRIORITY = 10;

    private Object vmThread;
    private Runnable target;

    public Thread() {
        this(null, null);
    }

    public Thread(Runnable target) {
        this(target, null);
    }

    public Thread(String name) {
        this(null, name);
    }

    public Thread(Runnable target, String name) {
        this.target = target;
        create(name);
    }

    private native void create(String name);

    public static native Thread currentThread();

    public static native void yield();

    public static native void sleep(long millis) throws InterruptedException;

    public static native int activeCount();

    // run comes first: the kernel calls it by its vtable slot.
    public void run() {
        if (target != null) {
            target.run();
        }
    }

    // Under the Thread's lock: a start waits while another thread holds it.
    public synchronized void start() {
        startThread();
    }

    private native void startThread();

    public native void interrupt();

    public final native boolean isAlive();

    public final native void setPriority(int priority);

    public final native int getPriority();

    public final native String getName();

    public final native void join() throws InterruptedException;

    public String toString() {
        return "Thread[" + getName() + "," + getPriority() + ",]";
    }
}
