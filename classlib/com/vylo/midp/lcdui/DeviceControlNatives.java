package com.vylo.midp.lcdui;

import com.vylo.vm.AsyncNative;

// The device outputs: 1 the vibrator, 6 the backlight (accepted, no effect);
// each call runs as an asynchronous native, one at a time.
public final class DeviceControlNatives {
    private DeviceControlNatives() {
    }

    public static synchronized boolean setState(int id, boolean on) {
        while (AsyncNative.step()) {
            setStateNative(id, on ? 1 : 0);
        }
        return true;
    }

    public static synchronized boolean setStateFor(int id, int ms) {
        while (AsyncNative.step()) {
            setStateForNative(id, ms);
        }
        return true;
    }

    // No device information is available: always IllegalArgumentException.
    public static synchronized String getDeviceInfo(int id) {
        while (AsyncNative.step()) {
            getInfoNative(id);
        }
        return null;
    }

    public static native boolean isSupported(int id);

    private static native int setStateNative(int id, int on);

    private static native int setStateForNative(int id, int ms);

    private static native int getInfoNative(int id);
}
