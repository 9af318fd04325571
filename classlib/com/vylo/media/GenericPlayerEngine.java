package com.vylo.media;

import java.io.IOException;

// An engine that drives its native player with numbered commands and feeds
// it from a reader thread. Streamed formats (WAV) go over in thirds of one
// chunk-sized buffer while the native player plays; other formats are read
// whole at open and handed over when the native player is made.
public class GenericPlayerEngine extends NativePlayerEngine implements Runnable {
    // Largest content read whole, in bytes (K and M allowed).
    public static final String MAX_CONTENT_PROPERTY = "com.vylo.media.maxContentSize";
    static final int DEFAULT_MAX_CONTENT = 1024 * 1024;
    // A declared length sizes the first buffer up to this much only.
    static final int FIRST_BUFFER_LIMIT = 64 * 1024;
    static final int UNKNOWN_LENGTH_BUFFER = 10240;
    // A chunk size from here on means "the whole content".
    static final int WHOLE_CONTENT = 0x2AAAAAAA;
    // Time the reader thread gets to queue data before the native start.
    static final int FEED_HEAD_START_MS = 75;

    static final int QUERY_FLAGS = 204;
    static final int QUERY_CHUNK_SIZE = 205;

    private final Object lock = new Object();
    final NativePlayerBridge bridge;
    // The source was read from: the next open rewinds it.
    boolean sourceRead;
    final int code;
    Thread readerThread;
    // Guarded by lock.
    boolean stopRequested;
    boolean feeding;
    boolean playing;
    // The reader thread is handing an event to the listener (guarded by lock).
    private boolean delivering;
    private final long maxContent;

    public GenericPlayerEngine(int code) {
        this.code = code;
        bridge = new NativePlayerBridge(code, this);
        flags = bridge.query(QUERY_FLAGS);
        maxContent = MediaParser.readSizeSetting(MAX_CONTENT_PROPERTY, DEFAULT_MAX_CONTENT);
    }

    public int command(int cmd, int a, int b, int c, boolean check) throws NativeMediaException {
        int result = bridge.command(cmd, a);
        if (check && result == -1) {
            throw new NativeMediaException("the player refused command " + cmd);
        }
        return result;
    }

    public synchronized void setSource(MediaParser parser) throws NativeMediaException {
        super.setSource(parser);
        if (code != 2 && code != 3) {
            parser.disableCache();
        }
    }

    // ---- opening: the first data

    protected void nativeOpen() throws NativeMediaException {
        if (source == null) {
            return;
        }
        // Reading metadata may have left the source anywhere.
        if (sourceRead || source.position() != 0) {
            rewindSource();
        }
        synchronized (lock) {
            if (readerThread != null) {
                throw new NativeMediaException("reader still running");
            }
            stopRequested = false;
            feeding = false;
        }
        int n = bridge.query(QUERY_CHUNK_SIZE);
        if (n <= 0) {
            n = source.blockSize();
        }
        data = new byte[firstBufferSize(n)];
        dataLength = 0;
        synchronized (lock) {
            feeding = true;
        }
        try {
            fill(n);
        } catch (IOException e) {
            throw NativeMediaException.from(e);
        } catch (IllegalArgumentException e) {
            throw NativeMediaException.from(e);
        } finally {
            synchronized (lock) {
                feeding = false;
            }
        }
        if (dataLength == -1) {
            throw new NativeMediaException("no media data");
        }
        Thread reader = new Thread(this);
        synchronized (lock) {
            readerThread = reader;
        }
        reader.start();
    }

    // A chunk, or for whole content a start from the declared length that a
    // hostile length cannot blow up.
    private int firstBufferSize(int chunk) throws NativeMediaException {
        if (chunk < WHOLE_CONTENT) {
            return chunk;
        }
        int known = source.length();
        if (known > maxContent) {
            throw tooLong();
        }
        long size = known > 0 ? (long) known + 1 : UNKNOWN_LENGTH_BUFFER;
        return (int) Math.min(size, Math.min(FIRST_BUFFER_LIMIT, maxContent + 1));
    }

    private NativeMediaException tooLong() {
        return new NativeMediaException("media content longer than " + maxContent + " bytes");
    }

    // Reads until limit bytes are held, the source ends or feeding stops;
    // dataLength -1 when nothing could be read.
    void fill(int limit) throws IOException, NativeMediaException {
        sourceRead = true;
        int r;
        do {
            if (dataLength == data.length) {
                grow();
            }
            r = readSource(data, dataLength, data.length - dataLength);
            if (r > 0) {
                dataLength += r;
            }
        } while (!stopRequested && feeding && r > 0 && dataLength < limit);
        if (dataLength == 0) {
            dataLength = -1;
        }
    }

    // Half as large again, up to one byte past the largest content.
    private void grow() throws NativeMediaException {
        if (data.length > maxContent) {
            throw tooLong();
        }
        long size = Math.max(data.length + 1L, data.length * 3L / 2);
        byte[] larger = new byte[(int) Math.min(size, maxContent + 1)];
        System.arraycopy(data, 0, larger, 0, dataLength);
        data = larger;
    }

    protected int readSource(byte[] buffer, int offset, int length) throws IOException {
        return source.read(buffer, offset, length);
    }

    // ---- native steps

    protected void nativeRewind() throws NativeMediaException {
        command(1, 0, 0, 0, true);
    }

    protected boolean nativeRealize() throws NativeMediaException {
        if (bridge.createNative(data, dataLength) != 0) {
            return false;
        }
        // The bytes are the native player's now.
        dataLength = 0;
        return true;
    }

    protected void nativePrefetch() throws NativeMediaException {
        if (bridge.prefetchNative(data, dataLength) != 0) {
            String why = bridge.refusal();
            throw new NativeMediaException(why != null ? why : "cannot prefetch the player");
        }
        dataLength = 0;
    }

    protected void nativeStart() throws NativeMediaException {
        if (code == 3) {
            // WAV replays from the start of its data, so its media time
            // restarts at 0 too (it cannot be set by a seek).
            rewindSource();
            dataLength = 0;
            nativeRewind();
        }
        startFeeding();
        command(3, 0, 0, 0, true);
        setPlaying(true);
    }

    protected void nativeResume() throws NativeMediaException {
        startFeeding();
        command(3, 0, 0, 0, true);
        setPlaying(true);
    }

    protected void nativePause() throws NativeMediaException {
        stopFeeding();
        setPlaying(false);
        command(4, 0, 0, 0, true);
    }

    protected void nativeStop() throws NativeMediaException {
        stopFeeding();
        setPlaying(false);
        command(5, 0, 0, 0, true);
    }

    protected void nativeUnrealize() throws NativeMediaException {
        destroyNative();
    }

    protected void nativeClose() throws NativeMediaException {
        destroyNative();
    }

    // Destroying the native player first lets a write or drain it holds
    // parked return, so the reader thread can leave.
    private void destroyNative() throws NativeMediaException {
        stopFeeding();
        setPlaying(false);
        try {
            command(2, 0, 0, 0, true);
        } finally {
            stopReader();
        }
    }

    protected boolean nativeDeallocate() throws NativeMediaException {
        return command(15, 0, 0, 0, true) == 0;
    }

    protected int nativeGetDuration() throws NativeMediaException {
        if (state < REALIZED) {
            return -1;
        }
        return command(6, 0, 0, 0, false);
    }

    protected int nativeSetMediaTime(int ms) throws NativeMediaException {
        return command(8, ms, 0, 0, true);
    }

    protected int nativeGetMediaTime() throws NativeMediaException {
        return command(7, 0, 0, 0, false);
    }

    protected int nativeSetVolume(int v) throws NativeMediaException {
        return command(10, v, 0, 0, true);
    }

    protected int nativeGetVolume() throws NativeMediaException {
        return command(9, 0, 0, 0, true);
    }

    // Only a MIDI file's metadata is read at realize.
    public void parseSource() throws NativeMediaException {
        if (code == 2) {
            super.parseSource();
        }
    }

    public int extraControls() {
        int bits;
        try {
            bits = command(17, 0, 0, 0, false);
        } catch (NativeMediaException e) {
            bits = 0;
        }
        return bits == -1 || bits == NativePlayerBridge.NO_PLAYER ? 0 : bits;
    }

    // Moves the source to a media time and the native player with it.
    int seekTo(int ms) throws NativeMediaException {
        int p;
        try {
            p = source.seekTime(ms);
        } catch (IOException e) {
            throw NativeMediaException.from(e);
        } catch (IllegalArgumentException e) {
            throw NativeMediaException.from(e);
        }
        if (p < 0) {
            throw new NativeMediaException("media time cannot be set");
        }
        return command(8, p, 0, 0, true);
    }

    // ---- the reader thread's flags

    private void startFeeding() {
        synchronized (lock) {
            feeding = true;
            lock.notifyAll();
        }
        try {
            Thread.sleep(FEED_HEAD_START_MS);
        } catch (InterruptedException e) {
            // The head start is a courtesy only.
        }
    }

    private void stopFeeding() {
        synchronized (lock) {
            feeding = false;
            lock.notifyAll();
        }
    }

    private void setPlaying(boolean on) {
        synchronized (lock) {
            playing = on;
            lock.notifyAll();
        }
    }

    // Ends the reader thread and, unless called on it, waits for it to go. A
    // reader busy handing an event to the listener may need the caller's
    // engine lock: it leaves on its own as soon as it got it.
    void stopReader() {
        synchronized (lock) {
            if (!stopRequested) {
                stopRequested = true;
                lock.notifyAll();
            }
            if (Thread.currentThread() == readerThread) {
                return;
            }
            while (readerThread != null && !delivering) {
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    // Still waiting for the reader.
                }
            }
        }
    }

    // ---- the reader thread

    public void run() {
        try {
            while (awaitWork()) {
                if (dataLength == 0) {
                    readChunk();
                }
                if (dataLength < 0) {
                    finishData();
                } else if (dataLength > 0) {
                    bridge.streamWrite(data, 0, dataLength, 0);
                    dataLength = 0;
                }
            }
        } finally {
            synchronized (lock) {
                readerThread = null;
                lock.notifyAll();
            }
        }
    }

    // Waits until there is feeding or playing to do; false once stopped.
    private boolean awaitWork() {
        synchronized (lock) {
            while (!feeding && !stopRequested && !playing) {
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    // Checks the flags again.
                }
            }
            return !stopRequested;
        }
    }

    // Any failure of the source (a read error, damaged chunks after a WAV's
    // data) ends the data as its end would.
    private void readChunk() {
        try {
            fill(data.length / 3);
        } catch (Exception e) {
            stopFeeding();
            bridge.streamWrite(null, 0, 0, 1);
            if (dataLength == 0) {
                dataLength = -1;
            }
        }
    }

    // The source is exhausted: the end-of-data mark, then, while playing,
    // the wait until everything played and the end of media.
    private void finishData() {
        bridge.streamWrite(null, 0, 0, 1);
        stopFeeding();
        if (!playing) {
            return;
        }
        boolean ended = false;
        int t = 0;
        try {
            int drained = command(12, 0, 0, 0, false);
            if (drained != NativePlayerBridge.NO_PLAYER && playing) {
                t = command(7, 0, 0, 0, false);
                ended = true;
            }
        } catch (NativeMediaException e) {
            // No end of media without a native answer.
        }
        // Cleared before the event: the player may start again at once.
        setPlaying(false);
        if (ended) {
            deliver(EVENT_END_OF_MEDIA, new Integer(t));
        }
    }

    private void deliver(int kind, Object eventData) {
        synchronized (lock) {
            if (stopRequested) {
                return;
            }
            delivering = true;
        }
        try {
            postEvent(kind, eventData);
        } catch (RuntimeException e) {
            // A listener's fault does not end playback bookkeeping.
        } finally {
            synchronized (lock) {
                delivering = false;
                lock.notifyAll();
            }
        }
    }
}
