package com.vylo.vm;

// A signal one thread waits on and anyone may set, native threads included.
// Not final: event queues extend it. The kernel reads these fields by offset.
public class ThreadSync {
    private ThreadSync next;
    private ThreadSync previous;
    private byte waiting;
    private byte signalled;
    private byte watched;
    private byte pad;
    private Monitor monitor;
    private int result2;
    private int result1;
    private int asyncCall0;
    private int asyncCall1;
    private int asyncCall2;
    private int asyncCall3;
    private byte[] asyncCall4;  // the pinned scratch area of asynchronous natives
    private int asyncTag;       // counts the asynchronous waits, so late completions are told apart

    public ThreadSync() {
        monitor = new Monitor();
    }

    // Waits until signalled, or for at most micros (0: without limit); true
    // when signalled, which the wait then clears. Not interruptible. A second
    // thread waiting on the same sync gets an Error.
    public native boolean waitTimed(long micros);

    // waitTimed without limit (Object.wait is final, hence the name).
    public boolean waitForSignal() {
        return waitTimed(0);
    }

    // The waiter becomes ready at the next thread switch.
    public native void wake();

    // Store a result word, then wake.
    public native void wakeWithValue(int value);

    public native void wakeWithValue2(int value);

    // The result words the wakes stored.
    public int value() {
        return result1;
    }

    public int value2() {
        return result2;
    }
}
