package com.vylo.io;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;

// An input stream with explicit byte order, random access and whole-record
// reads. A subclass supplies read(byte[], int, int); read() goes through it.
// Positions and lengths are byte counts; -1 means unknown.
public abstract class BinaryInputStream extends InputStream {
    protected int mark;
    protected final byte[] scratch = new byte[8];

    public int read() throws IOException {
        return read(scratch, 0, 1) > 0 ? scratch[0] & 0xff : -1;
    }

    public synchronized void mark(int readlimit) {
        mark = position();
    }

    public synchronized void reset() throws IOException {
        seek(mark);
    }

    public boolean markSupported() {
        return position() != -1 && isSeekable();
    }

    // The virtual methods below keep this order: subclasses elsewhere are
    // laid out against it.

    public int length() throws IOException {
        return -1;
    }

    public void seek(int position) throws IOException {
        throw new IOException();
    }

    // An unsigned 16-bit value.
    public int readShort(boolean bigEndian) throws IOException {
        IOUtil.readFully(this, scratch, 0, 2);
        return IOUtil.shortAt(scratch, 0, bigEndian);
    }

    public int readInt(boolean bigEndian) throws IOException {
        IOUtil.readFully(this, scratch, 0, 4);
        return IOUtil.intAt(scratch, 0, bigEndian);
    }

    // The bytes from position to position + length, copied into a stream
    // of their own.
    public BinaryInputStream subStream(int position, int length) throws IOException {
        seek(position);
        byte[] data = new byte[length];
        IOUtil.readFully(this, data, 0, length);
        return new FastByteArrayInputStream(data);
    }

    // Stops early at the end of the data; the number of ints read.
    public int readInts(int[] ints, int offset, int count, boolean bigEndian) throws IOException {
        int i = 0;
        try {
            for (; i < count; i++) {
                ints[offset + i] = readInt(bigEndian);
            }
        } catch (EOFException e) {
        }
        return i;
    }

    public int readShortLE() throws IOException {
        return readShort(false);
    }

    public int readIntLE() throws IOException {
        return readInt(false);
    }

    public int readIntBE() throws IOException {
        return readInt(true);
    }

    public boolean isSeekable() {
        return false;
    }

    public int position() {
        return -1;
    }
}
