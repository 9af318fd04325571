package com.vylo.io;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;

// A seekable view of a range of a byte array (shared, not copied). Values
// are read straight from the array. seek does not check its argument: every
// read first checks that the position lies inside the array, so a position
// set outside it fails with ArrayIndexOutOfBoundsException.
public class FastByteArrayInputStream extends BinaryInputStream {
    protected int start;
    protected int end;
    protected int pos;
    protected byte[] buffer;

    public FastByteArrayInputStream(byte[] buffer) {
        init(buffer, 0, buffer.length);
    }

    public FastByteArrayInputStream(byte[] buffer, int offset, int length) {
        init(buffer, offset, length);
    }

    public FastByteArrayInputStream(int size) {
        this(new byte[size]);
    }

    // Exactly size bytes of the stream.
    public FastByteArrayInputStream(InputStream stream, int size) throws IOException {
        this(new byte[size]);
        fill(stream, size);
    }

    public void init(byte[] buffer, int offset, int length) {
        if (offset < 0 || length < 0 || offset > buffer.length - length) {
            throw new ArrayIndexOutOfBoundsException();
        }
        this.buffer = buffer;
        start = pos = mark = offset;
        end = offset + length;
    }

    // Reads n bytes of the stream into the array from the start of the view.
    public void fill(InputStream stream, int n) throws IOException {
        pos = start;
        if (n < 0 || n > end - start) {
            throw new ArrayIndexOutOfBoundsException();
        }
        IOUtil.readFully(stream, buffer, start, n);
    }

    // The position, once it is known to lie inside the array; end <= the
    // array's length, so end - position cannot overflow after this.
    private int checkedPosition() {
        int p = pos;
        if (p < 0 || p > buffer.length) {
            throw new ArrayIndexOutOfBoundsException();
        }
        return p;
    }

    public int read() {
        int p = checkedPosition();
        if (p >= end) {
            return -1;
        }
        pos = p + 1;
        return buffer[p] & 0xff;
    }

    public int read(byte[] b, int offset, int count) {
        if (offset < 0 || count < 0 || offset > b.length - count) {
            throw new ArrayIndexOutOfBoundsException();
        }
        int p = checkedPosition();
        if (count == 0) {
            return 0;
        }
        int n = end - p;
        if (n <= 0) {
            return -1;
        }
        if (n > count) {
            n = count;
        }
        System.arraycopy(buffer, p, b, offset, n);
        pos = p + n;
        return n;
    }

    public long skip(long n) {
        if (n <= 0) {
            return 0;
        }
        int left = available();
        if (n > left) {
            n = left;
        }
        pos += (int) n;
        return n;
    }

    // 0 at a position past the end or outside the array.
    public int available() {
        int p = pos;
        return p < 0 || p >= end ? 0 : end - p;
    }

    public synchronized void reset() {
        pos = mark;
    }

    public int length() {
        return end - start;
    }

    public void seek(int offset) {
        pos = start + offset;
    }

    public int readShort(boolean bigEndian) throws IOException {
        int p = checkedPosition();
        if (end - p < 2) {
            throw new EOFException();
        }
        pos = p + 2;
        return IOUtil.shortAt(buffer, p, bigEndian);
    }

    public int readInt(boolean bigEndian) throws IOException {
        int p = checkedPosition();
        if (end - p < 4) {
            throw new EOFException();
        }
        pos = p + 4;
        return IOUtil.intAt(buffer, p, bigEndian);
    }

    // All count ints or none.
    public int readInts(int[] ints, int offset, int count, boolean bigEndian) {
        if (offset < 0 || count < 0 || offset > ints.length - count) {
            throw new ArrayIndexOutOfBoundsException();
        }
        int p = checkedPosition();
        int left = end - p;
        if (count > (left < 0 ? 0 : left) / 4) {
            throw new ArrayIndexOutOfBoundsException();
        }
        for (int i = 0; i < count; i++) {
            ints[offset + i] = IOUtil.intAt(buffer, p + 4 * i, bigEndian);
        }
        pos = p + 4 * count;
        return count;
    }

    public boolean isSeekable() {
        return true;
    }

    // The index in the array, not in the view.
    public int position() {
        return pos;
    }

    public String toString() {
        return "FastByteArrayInputStream " + (end - start);
    }
}
