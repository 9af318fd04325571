package com.vylo.vm;

// The toolkit's side of the system queue: its start when the first suite
// runs, its stop, and the display queue its codes go to.
public final class SystemEventQueue {
    private static EventQueue queue;  // the system queue once created (the kernel keeps its address)
    private static Thread thread;     // its handler's thread while it runs
    private static Thread stopping;   // a handler's thread sent the stop code

    private SystemEventQueue() {
    }

    public static void create(SystemEventHandler handler) {
        queue = EventQueue.createSystem();
        handler.setForward(null);
    }

    public static SystemEventHandler ownerQueue(Object owner) {
        return SystemEvents.INSTANCE.handler();
    }

    // Starts the handler thread unless it runs, then lets the host post. A
    // thread sent the stop code ends first: two would share one queue.
    public static void startOwner(Object owner) {
        SystemEventHandler handler = ownerQueue(owner);
        Thread ending;
        synchronized (handler) {
            ending = stopping;
            stopping = null;
        }
        if (ending != null) {
            try {
                ending.join();
            } catch (InterruptedException e) {
                // it ends at its stop code all the same
            }
        }
        synchronized (handler) {
            if (queue == null) {
                EventQueue.startSystem(handler, owner);
            }
            if (thread == null) {
                thread = new Thread(handler);
                thread.start();
            }
            attachHost(queue);
        }
    }

    // The host drops the main window's codes from now on; the stop code ends
    // the handler thread.
    public static void stopOwner(Object owner) {
        SystemEventHandler handler = ownerQueue(owner);
        synchronized (handler) {
            detachHost();
            if (queue != null && thread != null) {
                queue.postJava(6);
                stopping = thread;
                thread = null;
            }
        }
    }

    public static void setForward(SystemEventHandler handler, EventQueue forward) {
        handler.setForward(forward);
    }

    private static native void attachHost(EventQueue queue);

    private static native void detachHost();
}
