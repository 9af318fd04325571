package com.vylo.zip;

import java.io.IOException;
import java.io.InputStream;

import com.vylo.io.BinaryInputStream;
import com.vylo.vm.Cleanup;

// Raw deflate data (no zlib header or checksum) read back, from a source
// stream refilled 256 bytes at a time or from a byte range given to init.
// The zlib stream is C memory: close ends it, and the collector's cleanup
// ends it for a stream dropped while open.
public class InflaterInputStream extends BinaryInputStream implements Cleanup {
    private static final int BUFFER_SIZE = 256;

    private byte[] input;
    private int inputPosition;
    private int inputEnd;
    private byte[] output = new byte[BUFFER_SIZE];
    private int outputPosition;
    private int outputEnd;
    private boolean finished;
    private InputStream source;
    private int stream;
    // Written by nativeInflate.
    private int consumed;
    private int produced;

    // A stream with nothing to read until init gives it a byte range.
    public InflaterInputStream() {
    }

    public InflaterInputStream(InputStream source) throws IOException {
        if (source == null) {
            throw new NullPointerException();
        }
        this.source = source;
        input = new byte[BUFFER_SIZE];
        stream = create();
    }

    // Inflates bytes[offset, offset + length), which are not copied; a
    // stream in use starts over.
    public void init(byte[] bytes, int offset, int length) throws IOException {
        if (offset < 0 || length < 0 || offset > bytes.length - length) {
            throw new IndexOutOfBoundsException();
        }
        end();
        source = null;
        input = bytes;
        inputPosition = offset;
        inputEnd = offset + length;
        outputPosition = 0;
        outputEnd = 0;
        finished = false;
        stream = create();
    }

    private static int create() throws IOException {
        int created = nativeCreate();
        if (created == 0) {
            throw new IOException();
        }
        return created;
    }

    private void ensureOpen() throws IOException {
        if (stream == 0) {
            throw new IOException("stream closed");
        }
    }

    public int read() throws IOException {
        ensureOpen();
        if (outputPosition == outputEnd) {
            fillOutput(true);
            if (outputPosition == outputEnd) {
                if (finished) {
                    return -1;
                }
                throw new IOException();
            }
        }
        return output[outputPosition++] & 0xff;
    }

    public int read(byte[] buffer, int offset, int count) throws IOException {
        if (offset < 0 || count < 0 || offset > buffer.length - count) {
            throw new IndexOutOfBoundsException();
        }
        ensureOpen();
        if (count == 0) {
            return 0;
        }
        int copied = copyOutput(buffer, offset, count);
        int rest = count - copied;
        if (rest >= BUFFER_SIZE) {
            // Straight into the caller's array.
            copied += inflate(buffer, offset + copied, rest, copied == 0);
        } else if (rest > 0) {
            fillOutput(copied == 0);
            copied += copyOutput(buffer, offset + copied, rest);
        }
        return copied == 0 ? -1 : copied;
    }

    private int copyOutput(byte[] buffer, int offset, int count) {
        int n = outputEnd - outputPosition;
        if (n > count) {
            n = count;
        }
        System.arraycopy(output, outputPosition, buffer, offset, n);
        outputPosition += n;
        return n;
    }

    private void fillOutput(boolean block) throws IOException {
        outputPosition = 0;
        outputEnd = 0;
        outputEnd = inflate(output, 0, BUFFER_SIZE, block);
    }

    // Inflates into destination[offset, offset + length): the bytes made,
    // at least one when blocking unless the deflate stream has ended.
    private int inflate(byte[] destination, int offset, int length, boolean block) throws IOException {
        if (finished) {
            return 0;
        }
        for (;;) {
            int result = nativeInflate(stream, input, inputPosition, inputEnd - inputPosition, destination, offset,
                    length);
            if (result < 0) {
                throw new IOException("inflate failed");
            }
            finished = result == 1;
            inputPosition += consumed;
            int made = produced;
            if (!finished && made == 0 && consumed == 0 && inputPosition < inputEnd) {
                // Input and room, and zlib moved neither: never spin on it.
                throw new IOException("inflate failed");
            }
            if (!finished && made == 0 && inputPosition == inputEnd) {
                fillInput(block);
                // Data that ends before the deflate stream does.
                if (block && source == null && inputPosition == inputEnd) {
                    throw new IOException("inflate failed");
                }
            }
            if (finished || !block || made != 0) {
                return made;
            }
        }
    }

    private void fillInput(boolean block) throws IOException {
        inputPosition = 0;
        inputEnd = 0;
        if (source == null) {
            return;
        }
        int wanted = input.length;
        if (!block) {
            int ready = source.available();
            if (ready <= 0) {
                return;
            }
            if (ready < wanted) {
                wanted = ready;
            }
        }
        int got = source.read(input, 0, wanted);
        if (got <= 0) {
            InputStream exhausted = source;
            source = null;
            exhausted.close();
            return;
        }
        inputEnd = got;
    }

    private void end() {
        int ended = stream;
        stream = 0;
        if (ended != 0) {
            nativeEnd(ended);
        }
    }

    public void close() throws IOException {
        end();
        outputPosition = 0;
        outputEnd = 0;
        if (source != null) {
            InputStream closing = source;
            source = null;
            closing.close();
        }
    }

    public void finalize() {
        release();
    }

    private static native int nativeCreate();

    // 1 at the stream's end, 0 for progress or want of input or space, -1
    // for corrupt data; consumed and produced tell how far it went.
    private native int nativeInflate(int stream, byte[] input, int inputOffset, int inputLength, byte[] output,
            int outputOffset, int outputLength);

    private static native void nativeEnd(int stream);

    // Ends the zlib stream of a stream dropped while open.
    private native void release();
}
