package com.vylo.vm;

// The Java side of asynchronous natives. A wrapper runs
//     result = -1; while (AsyncNative.step()) result = theNative(...);
// and the native is called again after the kernel let the thread sleep until
// the native's operation completed or its time-out passed.
public final class AsyncNative {
    // Bytes a native may keep in its record's data area.
    public static final int scratchSize;

    static {
        scratchSize = waitBufferSize();
    }

    private AsyncNative() {
    }

    // True: call the native (again); false: its last result stands.
    public static native boolean step();

    private static native int waitBufferSize();
}
