package com.vylo.midp;

// An application context: which MIDlet and Display a thread works for.
// Each thread carries one; a new thread inherits its creator's.
public final class MIDletMap {
    public static final int TRUSTED = 1;
    // The context the built-in manager suite's MIDlets run in.
    public static final int MANAGER = 2;

    public Object midlet;  // the first MIDlet constructed in this context
    public Object display; // the Display its first getDisplay bound
    private int trustFlags;

    public MIDletMap(boolean trusted) {
        trustFlags = trusted ? TRUSTED : 0;
    }

    // The calling thread's context, null when it has none or another kind.
    public static MIDletMap current() {
        Object context = getThreadContext();
        return context instanceof MIDletMap ? (MIDletMap) context : null;
    }

    public static void setCurrent(MIDletMap m) {
        setThreadContext(m);
    }

    public static Object currentDisplay() {
        return current().display;
    }

    public void setTrustFlags(int bits, boolean set) {
        if (set) {
            trustFlags |= bits;
        } else {
            trustFlags &= ~bits;
        }
    }

    public int trustFlags() {
        return trustFlags;
    }

    public String toString() {
        return "MIDletMap[midlet: " + midlet + ", disp: " + display + ", trustflags: " + trustFlags + "]";
    }

    // Raw, for tests and the kernel's own contexts.
    public static native Object getThreadContext();

    public static native void setThreadContext(Object context);
}
