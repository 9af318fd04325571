package com.vylo.media;

import java.io.IOException;

// The engine of "audio/x-wav": PCM streamed from a WavFileParser, which also
// gives the duration and the byte positions of media times.
public class WavPlayerEngine extends GenericPlayerEngine {
    public static final int CODE = 3;

    public WavPlayerEngine() {
        super(CODE);
    }

    // The native prefetch reads the PCM format from the parser itself.
    public synchronized void setSource(MediaParser parser) throws NativeMediaException {
        if (!(parser instanceof WavFileParser)) {
            throw new NativeMediaException("media type mismatch");
        }
        super.setSource(parser);
    }

    private WavFileParser wav() {
        return (WavFileParser) source;
    }

    // The data length first, so that a malformed file fails before the
    // native player opens its output.
    protected void nativePrefetch() throws NativeMediaException {
        if (source == null) {
            return;
        }
        int length;
        try {
            length = wav().dataLength();
        } catch (IOException e) {
            throw NativeMediaException.from(e);
        } catch (IllegalArgumentException e) {
            throw NativeMediaException.from(e);
        }
        super.nativePrefetch();
        sendCommand(14, length, false);
    }

    protected int nativeGetDuration() throws NativeMediaException {
        if (source == null) {
            return 0;
        }
        try {
            return wav().duration();
        } catch (IOException e) {
            throw NativeMediaException.from(e);
        } catch (IllegalArgumentException e) {
            throw NativeMediaException.from(e);
        }
    }

    // The native output cannot seek; 0 it reaches by starting over, as a
    // looping player asks between its loops.
    protected int nativeSetMediaTime(int ms) throws NativeMediaException {
        if (ms == 0) {
            rewindSource();
            nativeRewind();
            return 0;
        }
        return seekTo(ms);
    }

    public void rewindSource() throws NativeMediaException {
        if (source == null) {
            return;
        }
        try {
            wav().seekTime(0);
        } catch (IOException e) {
            throw NativeMediaException.from(e);
        } catch (IllegalArgumentException e) {
            throw NativeMediaException.from(e);
        }
    }
}
