package com.vylo.io;

import java.io.IOException;
import java.io.OutputStream;

// A fixed-size array being filled; writeTo with reset makes it reusable.
// seek does not check its argument: every write first checks that the
// bytes fit between the position and the end of the array, so a position
// set outside it fails with ArrayIndexOutOfBoundsException.
public class ByteBufferOutputStream extends BinaryOutputStream {
    protected int pos;
    protected byte[] buffer;

    public ByteBufferOutputStream(int size) {
        buffer = new byte[size];
    }

    // The position, once n bytes are known to fit after it.
    private int room(int n) {
        int p = pos;
        if (p < 0 || p > buffer.length - n) {
            throw new ArrayIndexOutOfBoundsException();
        }
        return p;
    }

    public void write(int b) {
        int p = room(1);
        buffer[p] = (byte) b;
        pos = p + 1;
    }

    public void write(byte[] b, int off, int len) {
        if (off < 0 || len < 0 || off > b.length - len) {
            throw new ArrayIndexOutOfBoundsException();
        }
        int p = room(len);
        System.arraycopy(b, off, buffer, p, len);
        pos = p + len;
    }

    public int length() {
        return pos;
    }

    public int position() {
        return pos;
    }

    public void seek(int position) {
        pos = position;
    }

    public void writeShort(int value, boolean bigEndian) {
        int p = room(2);
        IOUtil.putShort(buffer, p, value, bigEndian);
        pos = p + 2;
    }

    public void writeInt(int value, boolean bigEndian) {
        int p = room(4);
        IOUtil.putInt(buffer, p, value, bigEndian);
        pos = p + 4;
    }

    // All count ints or none.
    public void writeInts(int[] ints, int offset, int count, boolean bigEndian) {
        if (offset < 0 || count < 0 || offset > ints.length - count) {
            throw new ArrayIndexOutOfBoundsException();
        }
        int p = room(0);
        if (count > (buffer.length - p) / 4) {
            throw new ArrayIndexOutOfBoundsException();
        }
        for (int i = 0; i < count; i++) {
            IOUtil.putInt(buffer, p + 4 * i, ints[offset + i], bigEndian);
        }
        pos = p + 4 * count;
    }

    public void writeShortLE(int value) {
        writeShort(value, false);
    }

    public void writeIntBE(int value) {
        writeInt(value, true);
    }

    public void writeIntLE(int value) {
        writeInt(value, false);
    }

    public int size() {
        return pos;
    }

    // buffer[0, pos) in one write.
    public void writeTo(OutputStream stream, boolean reset) throws IOException {
        stream.write(buffer, 0, room(0));
        if (reset) {
            pos = 0;
        }
    }

    public String toString() {
        StringBuffer s = new StringBuffer("Data:\n");
        int n = pos < 0 ? 0 : pos > buffer.length ? buffer.length : pos;
        for (int i = 0; i < n; i++) {
            if (i > 0) {
                s.append(", ");
            }
            s.append("0x").append(Integer.toHexString(buffer[i] & 0xff));
        }
        return s.append(";\n").toString();
    }
}
