package com.vylo.vm;

// Receives a Throwable that application code threw where nobody catches it:
// in a thread's run, a UI callback or the event loop.
public interface AppErrorListener {
    void handle(Throwable t);
}
