package com.vylo.io;

import java.io.IOException;
import java.io.OutputStream;

// An output stream with explicit byte order and, where the subclass allows,
// random access. Every multi-byte value reaches the subclass in one
// write(byte[], int, int) call.
public abstract class BinaryOutputStream extends OutputStream {
    protected final byte[] scratch = new byte[8];

    // The virtual methods below keep this order: subclasses elsewhere are
    // laid out against it.

    public int length() throws IOException {
        return -1;
    }

    public int position() {
        return -1;
    }

    public void seek(int position) throws IOException {
        throw new IOException();
    }

    public void setLength(int length) throws IOException {
        throw new IOException();
    }

    public void writeShort(int value, boolean bigEndian) throws IOException {
        IOUtil.putShort(scratch, 0, value, bigEndian);
        write(scratch, 0, 2);
    }

    public void writeInt(int value, boolean bigEndian) throws IOException {
        IOUtil.putInt(scratch, 0, value, bigEndian);
        write(scratch, 0, 4);
    }

    public void writeInts(int[] ints, int offset, int count, boolean bigEndian) throws IOException {
        for (int i = 0; i < count; i++) {
            writeInt(ints[offset + i], bigEndian);
        }
    }

    public void writeShortLE(int value) throws IOException {
        writeShort(value, false);
    }

    public void writeIntBE(int value) throws IOException {
        writeInt(value, true);
    }
}
