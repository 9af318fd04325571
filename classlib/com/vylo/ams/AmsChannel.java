package com.vylo.ams;

import com.vylo.vm.AsyncNative;
import com.vylo.vm.NativeEventDispatcher;

// The manager's event channel 111 while a suite runs: the host's run level
// and install URLs forwarded by a later start of the program come in here.
// A URL forwarded while the channel was closed arrives once it opens.
public final class AmsChannel {
    public static final int CHANNEL = 111;

    static final AmsChannelListener listener = new AmsChannelListener();
    private static boolean open;

    private AmsChannel() {
    }

    public static void open() {
        NativeEventDispatcher.getInstance().addListener(CHANNEL, listener);
        open = true;  // before the native: it may post a waiting URL at once
        boolean opened = false;
        while (AsyncNative.step()) {
            opened = openChannel();
        }
        if (!opened) {
            open = false;
            throw new RuntimeException();
        }
    }

    public static void close() {
        open = false;
        NativeEventDispatcher.getInstance().removeListener(CHANNEL);
        while (AsyncNative.step()) {
            closeChannel();
        }
    }

    static boolean isOpen() {
        return open;
    }

    private static native boolean openChannel();

    private static native boolean closeChannel();
}
