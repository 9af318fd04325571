package com.vylo.vm;

import java.io.PrintStream;

import com.vylo.lang.ImeiPropertyProvider;

// The kernel's operations that the class library reaches.
public final class VM {
    private VM() {
    }

    // The listener of the exceptions that escape a thread's run (null: their
    // printStackTrace); the application manager's start sets its handler.
    public static native void setUncaughtExceptionHandler(AppErrorListener listener);

    // The device-identity hook System.getProperty asks last (null: none);
    // returns the provider it replaces.
    public static native ImeiPropertyProvider setPropertyProvider(ImeiPropertyProvider provider);

    public static native ImeiPropertyProvider propertyProvider();

    // Ends the run with the code (System.exit).
    public static native void exit(int code);

    // The out and err streams of java.lang.System.
    public static native void setOut(PrintStream out);

    public static native void setErr(PrintStream err);

    // The test runner's program starts: a heap stress asked to begin there
    // (VYLO_GC_STRESS_START=program) begins now; otherwise nothing.
    public static native void programStarts();

    // The ROM property table's value for the key, or null.
    public static native String getRomProperty(String key);

    // The host's property store's value for the key, or null.
    public static native String getHostProperty(String key);

    // The application manager's state moves, on the main isolate: a request
    // answers 0 (asked of the host), 1 (already in that state) or 2 (refused:
    // above what the host allows); a report commits the requested state.
    public static native int stateRequest(int state, int reason);

    public static native void stateReport(int state, int reason);

    // What the application manager waits on for the host's state requests.
    public static native ThreadSync runStateSync();

    // The host's run level, the word it writes into that object: 3 running
    // in the foreground, 1 in the background, 0 the VM should end.
    public static int hostRunLevel() {
        return runStateSync().value();
    }
}
