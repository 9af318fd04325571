package com.vylo.zip;

import java.io.IOException;
import java.io.OutputStream;

import com.vylo.io.BinaryOutputStream;
import com.vylo.vm.Cleanup;

// Raw deflate at level 3 over a 16 KB window, written to a target stream
// 256 bytes at a time. The zlib stream is C memory: close ends it, and the
// collector's cleanup ends it for a stream dropped while open.
public class DeflaterOutputStream extends BinaryOutputStream implements Cleanup {
    private static final int BUFFER_SIZE = 256;
    private static final int NO_FLUSH = 0;
    private static final int FULL_FLUSH = 3;
    private static final int FINISH = 4;

    private byte[] output = new byte[BUFFER_SIZE];
    private OutputStream target;
    private int stream;
    // Written by nativeDeflate.
    private int consumed;
    private int produced;
    private int total;

    public DeflaterOutputStream(OutputStream target) throws IOException {
        if (target == null) {
            throw new NullPointerException();
        }
        this.target = target;
        stream = nativeCreate();
        if (stream == 0) {
            throw new IOException();
        }
    }

    private void ensureOpen() throws IOException {
        if (stream == 0) {
            throw new IOException("stream closed");
        }
    }

    // One pass of zlib over input[offset, offset + length) with the flush
    // mode, until the output buffer comes back with room: the input bytes
    // taken.
    private int deflate(int flushMode, byte[] input, int offset, int length) throws IOException {
        int taken = 0;
        for (;;) {
            int result = nativeDeflate(stream, input, offset + taken, length - taken, output, 0, BUFFER_SIZE,
                    flushMode);
            if (result != 0 && result != 1) {
                throw new IOException("deflate failed");
            }
            taken += consumed;
            int made = produced;
            if (made > 0) {
                target.write(output, 0, made);
                total += made;
            }
            if (made < BUFFER_SIZE || result == 1) {
                return taken;
            }
        }
    }

    public void write(int b) throws IOException {
        scratch[0] = (byte) b;
        write(scratch, 0, 1);
    }

    public void write(byte[] b, int offset, int length) throws IOException {
        if (offset < 0 || length < 0 || offset > b.length - length) {
            throw new IndexOutOfBoundsException();
        }
        ensureOpen();
        while (length > 0) {
            int taken = deflate(NO_FLUSH, b, offset, length);
            if (taken == 0) {
                // zlib took nothing and gave nothing: never spin on it.
                throw new IOException("deflate failed");
            }
            offset += taken;
            length -= taken;
        }
    }

    // Everything written so far reaches the target, ending on a byte
    // boundary; zlib refuses a second flush with nothing written between.
    public void flush() throws IOException {
        ensureOpen();
        deflate(FULL_FLUSH, null, 0, 0);
        target.flush();
    }

    // Ends the deflate stream and writes its rest; the target stays open.
    public void close() throws IOException {
        if (stream == 0) {
            return;
        }
        try {
            deflate(FINISH, null, 0, 0);
        } finally {
            int ended = stream;
            stream = 0;
            nativeEnd(ended);
        }
    }

    // The compressed bytes written to the target.
    public int bytesOut() {
        return total;
    }

    public int position() {
        return total;
    }

    public void seek(int position) throws IOException {
        throw new IOException();
    }

    public void finalize() {
        release();
    }

    private static native int nativeCreate();

    // 1 at the stream's end, 0 for progress, -1 when zlib refused;
    // consumed and produced tell how far it went.
    private native int nativeDeflate(int stream, byte[] input, int inputOffset, int inputLength, byte[] output,
            int outputOffset, int outputLength, int flushMode);

    private static native void nativeEnd(int stream);

    // Ends the zlib stream of a stream dropped while open.
    private native void release();
}
