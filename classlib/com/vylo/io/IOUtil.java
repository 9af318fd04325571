package com.vylo.io;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;

public final class IOUtil {
    private IOUtil() {
    }

    // Reads exactly length bytes; a read that gives nothing is the end.
    public static void readFully(InputStream stream, byte[] buffer, int offset, int length) throws IOException {
        while (length > 0) {
            int n = stream.read(buffer, offset, length);
            if (n <= 0) {
                throw new EOFException();
            }
            offset += n;
            length -= n;
        }
    }

    public static void skipFully(InputStream stream, long n) throws IOException {
        if (stream.skip(n) != n) {
            throw new EOFException();
        }
    }

    // length bytes from position in a new array; startOut[0] is where they
    // begin in it.
    public static byte[] readAt(BinaryInputStream stream, int position, int length, int[] startOut)
            throws IOException {
        stream.seek(position);
        byte[] data = new byte[length];
        readFully(stream, data, 0, length);
        startOut[0] = 0;
        return data;
    }

    static int intAt(byte[] b, int i, boolean bigEndian) {
        if (bigEndian) {
            return b[i] << 24 | (b[i + 1] & 0xff) << 16 | (b[i + 2] & 0xff) << 8 | (b[i + 3] & 0xff);
        }
        return b[i + 3] << 24 | (b[i + 2] & 0xff) << 16 | (b[i + 1] & 0xff) << 8 | (b[i] & 0xff);
    }

    static int shortAt(byte[] b, int i, boolean bigEndian) {
        int b0 = b[i] & 0xff;
        int b1 = b[i + 1] & 0xff;
        return bigEndian ? b0 << 8 | b1 : b1 << 8 | b0;
    }

    static void putShort(byte[] b, int i, int value, boolean bigEndian) {
        b[i + (bigEndian ? 0 : 1)] = (byte) (value >> 8);
        b[i + (bigEndian ? 1 : 0)] = (byte) value;
    }

    static void putInt(byte[] b, int i, int value, boolean bigEndian) {
        if (bigEndian) {
            b[i] = (byte) (value >> 24);
            b[i + 1] = (byte) (value >> 16);
            b[i + 2] = (byte) (value >> 8);
            b[i + 3] = (byte) value;
        } else {
            b[i + 3] = (byte) (value >> 24);
            b[i + 2] = (byte) (value >> 16);
            b[i + 1] = (byte) (value >> 8);
            b[i] = (byte) value;
        }
    }
}
