package com.vylo.vm;

// The one holder of the system event handler, which every toolkit owner
// shares.
public final class SystemEvents {
    static final SystemEvents INSTANCE = new SystemEvents();

    private SystemEventHandler handler;

    private SystemEvents() {
    }

    synchronized SystemEventHandler handler() {
        if (handler == null) {
            handler = new SystemEventHandler();
        }
        return handler;
    }
}
