package com.vylo.vm;

// Where a Throwable thrown by application code goes: the application
// manager's handler swallows it. The kernel hands it the exceptions that
// escape a thread's run once VM.setUncaughtExceptionHandler installed it.
public interface AppErrorHandler {
    void handle(Throwable t);
}
