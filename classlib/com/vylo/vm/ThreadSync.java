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
    private int asyncCall4;

    protected ThreadSync() {
    }
}
