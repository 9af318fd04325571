package com.vylo.vm;

import java.io.PrintStream;

// The kernel's operations that the class library reaches.
public final class VM {
    private VM() {
    }

    // Ends the run with the code (System.exit).
    public static native void exit(int code);

    // The out and err streams of java.lang.System.
    public static native void setOut(PrintStream out);

    public static native void setErr(PrintStream err);

    // The ROM property table's value for the key, or null.
    public static native String getRomProperty(String key);

    // The host's property store's value for the key, or null.
    public static native String getHostProperty(String key);
}
