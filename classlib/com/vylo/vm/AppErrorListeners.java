package com.vylo.vm;

// Where a Throwable caught around an application callback or a serial call
// goes: to every registered handler, which swallows it. Never throws.
public final class AppErrorListeners {
    private static AppErrorHandler[] handlers = new AppErrorHandler[0];

    private AppErrorListeners() {
    }

    public static synchronized void register(AppErrorHandler handler) {
        AppErrorHandler[] grown = new AppErrorHandler[handlers.length + 1];
        System.arraycopy(handlers, 0, grown, 0, handlers.length);
        grown[handlers.length] = handler;
        handlers = grown;
    }

    // source and target name the callback's object and the LCDUI object; unread.
    public static synchronized void reportCallbackError(Throwable t, Object source, Object target) {
        handToAll(t);
    }

    public static synchronized void reportEventLoopError(Throwable t) {
        handToAll(t);
    }

    private static void handToAll(Throwable t) {
        for (int i = 0; i < handlers.length; i++) {
            try {
                handlers[i].handle(t);
            } catch (Throwable ignored) {
                // a handler's own failure must not reach the event thread
            }
        }
    }
}
