package com.vylo.vm;

import com.vylo.util.ObjectList;

// Where a Throwable caught around an application callback or in the event
// loop goes: to every listener of its list in order, which swallows it.
// Never throws.
public final class AppErrorListeners {
    private static final ObjectList callbackListeners = new ObjectList(10, 0);
    private static final ObjectList eventLoopListeners = new ObjectList(10, 0);

    private AppErrorListeners() {
    }

    public static synchronized void addCallbackListener(AppErrorListener listener) {
        callbackListeners.addElement(listener);
    }

    public static synchronized void addEventLoopListener(AppErrorListener listener) {
        eventLoopListeners.addElement(listener);
    }

    // A listener for both lists.
    public static synchronized void register(AppErrorListener listener) {
        addCallbackListener(listener);
        addEventLoopListener(listener);
    }

    public static synchronized void reportCallbackError(Throwable t) {
        handToAll(callbackListeners, t);
    }

    // source and target name the callback's object and the LCDUI object; unread.
    public static synchronized void reportCallbackError(Throwable t, Object source, Object target) {
        handToAll(callbackListeners, t);
    }

    public static synchronized void reportEventLoopError(Throwable t) {
        handToAll(eventLoopListeners, t);
    }

    private static void handToAll(ObjectList listeners, Throwable t) {
        for (int i = 0; i < listeners.size(); i++) {
            try {
                ((AppErrorListener) listeners.elementAt(i)).handle(t);
            } catch (Throwable ignored) {
                // a listener's own failure must not reach the event thread
            }
        }
    }
}
