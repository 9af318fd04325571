package com.vylo.media;

import java.io.IOException;

// The media work of one player: the engine state machine below the player's,
// media time, duration and volume caching, and event posting. Every native
// step is a hook the subclasses fill. Times are in milliseconds.
public abstract class NativePlayerEngine extends MediaHandler {
    public static final int UNREALIZED = 0;
    public static final int OPENED = 1;
    public static final int REALIZED = 2;
    public static final int PREFETCHED = 4;
    public static final int STARTED = 5;
    public static final int PAUSED = 6;

    public static final int EVENT_ERROR = 0;
    public static final int EVENT_END_OF_MEDIA = 3;
    public static final int EVENT_DEVICE_UNAVAILABLE = 4;
    public static final int EVENT_DEVICE_AVAILABLE = 5;
    public static final int EVENT_VOLUME_CHANGED = 9;
    public static final int EVENT_RECORD_ERROR = 10;
    public static final int EVENT_CUSTOM = 11;

    // Flag bit: the media time cannot be set.
    public static final int FLAG_NO_SET_MEDIA_TIME = 1;

    EngineListener listener;
    MediaParser source;
    // Media bytes not yet handed to the native player.
    byte[] data;
    int dataLength;
    int duration;
    int volume;
    // The media time to restore, or the last one read.
    int position;
    int state;
    int flags;

    protected NativePlayerEngine() {
        duration = -1;
        volume = 100;
    }

    public int getState() {
        return state;
    }

    public int getFlags() {
        return flags;
    }

    public MediaParser getSource() {
        return source;
    }

    public String toString() {
        return super.toString() + "[" + contentType + "]";
    }

    // ---- lifecycle

    public synchronized void setSource(MediaParser parser) throws NativeMediaException {
        if (parser == null || !sameType(parser.contentType, contentType)) {
            throw new NativeMediaException("media type mismatch");
        }
        source = parser;
        duration = -1;
        reset();
    }

    private static boolean sameType(String a, String b) {
        return a == null ? b == null : a.equals(b);
    }

    public synchronized void reset() throws NativeMediaException {
        nativeRewind();
        switch (state) {
            case OPENED:
                close();
                break;
            case REALIZED:
                unrealize();
                break;
            case 3:
            case PREFETCHED:
                close();
                unrealize();
                break;
            case STARTED:
            case PAUSED:
                stop();
                close();
                unrealize();
                break;
            default:
                break;
        }
        if (source != null) {
            try {
                source.rewind();
            } catch (IOException e) {
                throw NativeMediaException.from(e);
            } catch (IllegalArgumentException e) {
                // A tone sequence is parsed on its first rewind.
                throw NativeMediaException.from(e);
            }
        }
        state = UNREALIZED;
    }

    public void open() throws NativeMediaException {
        if (state != UNREALIZED) {
            return;
        }
        if (source != null && source.content() != null) {
            data = source.content();
            dataLength = data.length;
        }
        nativeOpen();
        state = OPENED;
        if (nativeRealize()) {
            state = REALIZED;
        }
    }

    public void prefetch() throws NativeMediaException {
        if (state == UNREALIZED) {
            open();
        }
        if (state != OPENED && state != REALIZED) {
            return;
        }
        nativePrefetch();
        state = PREFETCHED;
        try {
            volume = nativeSetVolume(volume);
            if ((flags & FLAG_NO_SET_MEDIA_TIME) == 0 && source != null && position > 0) {
                int d = nativeGetDuration();
                if (d > 0 && position > d) {
                    position = d;
                }
                position = nativeSetMediaTime(position);
            }
        } catch (NativeMediaException e) {
            // The player is prefetched; the volume and position are extras.
        }
    }

    public synchronized void start() throws NativeMediaException {
        switch (state) {
            case UNREALIZED:
            case OPENED:
            case REALIZED:
                prefetch();
                nativeStart();
                break;
            case 3:
            case PREFETCHED:
                nativeStart();
                break;
            case PAUSED:
                nativeResume();
                break;
            default:
                return;
        }
        state = STARTED;
    }

    public synchronized void pause() throws NativeMediaException {
        if (state == STARTED) {
            nativePause();
            state = PAUSED;
        }
    }

    public synchronized void stop() throws NativeMediaException {
        if (state == STARTED || state == PAUSED) {
            nativeStop();
            state = PREFETCHED;
        }
    }

    public void unrealize() throws NativeMediaException {
        if (state == UNREALIZED || state == OPENED) {
            return;
        }
        if (state == STARTED) {
            stop();
        }
        if (state != REALIZED) {
            savePosition();
            nativeDeallocate();
        }
        nativeUnrealize();
        state = UNREALIZED;
    }

    public void deallocate() throws NativeMediaException {
        if (state == STARTED || state == PAUSED) {
            stop();
        }
        if (state < 3) {
            return;
        }
        savePosition();
        if (nativeDeallocate()) {
            state = REALIZED;
        } else {
            unrealize();
        }
    }

    private void savePosition() throws NativeMediaException {
        if (source != null) {
            position = nativeGetMediaTime();
        }
    }

    public void close() throws NativeMediaException {
        if (state == OPENED) {
            nativeClose();
        } else if (state != UNREALIZED) {
            unrealize();
            nativeClose();
        }
        data = null;
        dataLength = 0;
        state = UNREALIZED;
    }

    public void releaseData() {
        if (source != null) {
            source.release();
        }
        data = null;
        dataLength = 0;
        duration = -1;
    }

    // ---- time and volume

    public int getDuration() throws NativeMediaException {
        if (source == null) {
            duration = 0;
        } else if (duration == -1) {
            duration = nativeGetDuration();
        }
        return duration;
    }

    public synchronized int setMediaTime(int ms) throws NativeMediaException {
        if (state < REALIZED || source == null) {
            position = ms;
        } else {
            position = nativeSetMediaTime(ms);
        }
        return position;
    }

    public int getMediaTime() throws NativeMediaException {
        if (state >= REALIZED && source != null) {
            position = nativeGetMediaTime();
        }
        return position;
    }

    public synchronized int setVolume(int v) throws NativeMediaException {
        if (state < REALIZED) {
            volume = v;
        } else {
            volume = nativeSetVolume(v);
        }
        return volume;
    }

    public int getVolume() throws NativeMediaException {
        if (state >= REALIZED) {
            volume = nativeGetVolume();
        }
        return volume;
    }

    // ---- events

    public void onNativeEvent(int kind, int value) {
        postEvent(kind, new Integer(value));
    }

    // The listener runs outside the engine's lock: an inner engine's reader
    // thread posts through its outer engine, whose caller may hold the outer
    // engine's lock while it waits for the inner one.
    public void postEvent(int kind, Object eventData) {
        EngineListener l;
        synchronized (this) {
            if (kind == EVENT_END_OF_MEDIA && (state == STARTED || state == PAUSED)) {
                state = PREFETCHED;
            }
            l = listener;
        }
        if (l != null) {
            l.engineEvent(this, kind, eventData);
        }
    }

    public synchronized void setListener(EngineListener l) {
        listener = l;
    }

    // ---- commands and metadata

    public int sendCommand(int cmd, boolean check) throws NativeMediaException {
        return command(cmd, 0, 0, 0, check);
    }

    public int sendCommand(int cmd, int arg, boolean check) throws NativeMediaException {
        return command(cmd, arg, 0, 0, check);
    }

    // Hands the player to a metadata parser and rewinds the source.
    public void attachMetadataListener(MetadataListener player) throws NativeMediaException {
        if (!(source instanceof MetadataParser)) {
            return;
        }
        MetadataParser parser = (MetadataParser) source;
        parser.setMetadataListener(player);
        try {
            parser.reset();
        } catch (IOException e) {
            throw NativeMediaException.from(e);
        } catch (IllegalArgumentException e) {
            throw NativeMediaException.from(e);
        }
        rewindSource();
    }

    // Reads every metadata item of the source.
    public void parseSource() throws NativeMediaException {
        if (!(source instanceof MetadataParser)) {
            return;
        }
        MetadataParser parser = (MetadataParser) source;
        try {
            parser.reset();
            while (parser.nextMetadata()) {
                // Each item went to the listener.
            }
            parser.close();
        } catch (IOException e) {
            throw NativeMediaException.from(e);
        } catch (IllegalArgumentException e) {
            throw NativeMediaException.from(e);
        }
    }

    // Metadata the native player knows, delivered to the player.
    public void reportMetadata(MetadataListener player) throws NativeMediaException {
    }

    public void rewindSource() throws NativeMediaException {
        if (source == null) {
            return;
        }
        try {
            source.seek(0);
        } catch (IOException e) {
            throw NativeMediaException.from(e);
        } catch (IllegalArgumentException e) {
            throw NativeMediaException.from(e);
        }
    }

    // Control bits the native player adds to the player's.
    public int extraControls() {
        return 0;
    }

    public abstract int command(int cmd, int a, int b, int c, boolean check) throws NativeMediaException;

    // ---- native steps

    protected abstract void nativeRewind() throws NativeMediaException;

    protected boolean nativeRealize() throws NativeMediaException {
        return false;
    }

    protected abstract void nativePrefetch() throws NativeMediaException;

    protected abstract void nativeUnrealize() throws NativeMediaException;

    protected abstract boolean nativeDeallocate() throws NativeMediaException;

    protected abstract void nativeOpen() throws NativeMediaException;

    protected abstract void nativeClose() throws NativeMediaException;

    protected abstract void nativeStart() throws NativeMediaException;

    protected abstract void nativeResume() throws NativeMediaException;

    protected abstract void nativePause() throws NativeMediaException;

    protected abstract void nativeStop() throws NativeMediaException;

    protected abstract int nativeGetDuration() throws NativeMediaException;

    protected abstract int nativeSetMediaTime(int ms) throws NativeMediaException;

    protected abstract int nativeGetMediaTime() throws NativeMediaException;

    protected abstract int nativeSetVolume(int v) throws NativeMediaException;

    protected abstract int nativeGetVolume() throws NativeMediaException;
}
