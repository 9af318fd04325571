package com.vylo.media;

import com.vylo.vm.AsyncNative;

// An engine's line to its native player: the handle, and the media natives
// called through the asynchronous protocol (a chunk still playing or the
// wait for the end of playback suspends only the calling thread).
public final class NativePlayerBridge {
    // A native answer when the engine has no native player.
    public static final int NO_PLAYER = -2;

    final int code;
    final NativePlayerEngine engine;
    // The native player's handle, 0 when there is none; guarded by this.
    private int handle;
    // Why the last creation made no native player, or null.
    private String refusal;

    NativePlayerBridge(int code, NativePlayerEngine engine) {
        this.code = code;
        this.engine = engine;
    }

    synchronized int handle() {
        return handle;
    }

    // Command 2 destroys the native player: the handle is given up first so
    // that no other thread sends it a further command.
    int command(int cmd, int argument) {
        int h;
        synchronized (this) {
            h = handle;
            if (cmd == 2 && h != 0) {
                handle = 0;
                MediaSupport.unregisterHandle(h);
            }
        }
        if (h == 0) {
            return NO_PLAYER;
        }
        return sendCommand(h, cmd, argument);
    }

    private int sendCommand(int h, int cmd, int argument) {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeCommand(h, code, cmd, argument);
        }
        return result;
    }

    // 0 with the native player made and registered; -1 when none could be made.
    int createNative(byte[] bytes, int length) throws NativeMediaException {
        int h = 0;
        while (AsyncNative.step()) {
            h = nativeCreatePlayer(engine, code, bytes, length);
        }
        if (h <= 0) {
            refusal = nativeRefusal();
            return -1;
        }
        refusal = null;
        adopt(h);
        return 0;
    }

    // Why no native player could be made, for the application's exception.
    String refusal() {
        return refusal;
    }

    // A WAV player takes its PCM format from the engine's WavFileParser.
    int prefetchNative(byte[] bytes, int length) throws NativeMediaException {
        if (code == WavPlayerEngine.CODE && !(engine.source instanceof WavFileParser)) {
            return -1;
        }
        int h = handle();
        int result = -1;
        while (AsyncNative.step()) {
            result = nativePrefetch(engine, code, h, bytes, length);
        }
        if (result <= 0) {
            return -1;
        }
        if (h == 0) {
            adopt(result);
        }
        return 0;
    }

    // Keeps and registers a new handle; a player the media service no longer
    // takes is destroyed again.
    private void adopt(int h) throws NativeMediaException {
        synchronized (this) {
            handle = h;
        }
        try {
            MediaSupport.registerHandle(h, engine);
        } catch (NativeMediaException e) {
            command(2, 0);
            throw e;
        }
    }

    // No data with a non-zero end flag marks the end of the data.
    int streamWrite(byte[] bytes, int offset, int length, int endFlag) {
        int h = handle();
        if (h == 0) {
            return NO_PLAYER;
        }
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeStreamWrite(h, bytes, offset, length, endFlag);
        }
        return result;
    }

    int query(int property) {
        int result = 0;
        while (AsyncNative.step()) {
            result = nativeQuery(code, property);
        }
        return result;
    }

    int shortMidiEvent(int type, int data1, int data2) {
        return nativeShortMidiEvent(handle(), type, data1, data2);
    }

    int longMidiEvent(byte[] bytes, int offset, int length) {
        return nativeLongMidiEvent(handle(), bytes, offset, length);
    }

    // The native media service, started per suite by the media support.
    public static int serviceStart() {
        return nativeServiceStart();
    }

    public static int serviceStop() {
        return nativeServiceStop();
    }

    private static native int nativeServiceStart();

    private static native int nativeServiceStop();

    private static native int nativeCreatePlayer(NativePlayerEngine engine, int code, byte[] bytes, int length);

    private static native String nativeRefusal();

    private static native int nativePrefetch(NativePlayerEngine engine, int code, int handle, byte[] bytes, int length);

    private static native int nativeStreamWrite(int handle, byte[] bytes, int offset, int length, int endFlag);

    private static native int nativeCommand(int handle, int code, int cmd, int argument);

    private static native int nativeQuery(int code, int property);

    private static native int nativeShortMidiEvent(int handle, int type, int data1, int data2);

    private static native int nativeLongMidiEvent(int handle, byte[] bytes, int offset, int length);
}
