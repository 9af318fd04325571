package com.vylo.io;

import java.io.DataInput;
import java.io.DataOutput;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

// One byte per char: bytes zero-extended, chars above 0xFF written as '?'.
// No state; the work buffer only carries chunks.
public class CharConvISO88591 extends CharConv {
    public CharConvISO88591() {
    }

    public int read(char[] dst, int off, int len, InputStream in, DataInput din, byte[] buf) throws IOException {
        if (off < 0 || len < 0 || off > dst.length - len) {
            throw new ArrayIndexOutOfBoundsException();
        }
        if (len == 0) {
            return 0;
        }
        int stored = 0;
        while (stored < len) {
            int n = len - stored < buf.length ? len - stored : buf.length;
            int got = n;
            if (in != null) {
                got = in.read(buf, 0, n);
                if (got > n) {
                    throw new IOException();
                }
                if (got < 0) {
                    break;
                }
                if (got == 0) {
                    return stored;
                }
            } else {
                din.readFully(buf, 0, n);
            }
            for (int i = 0; i < got; i++) {
                dst[off + stored + i] = (char) (buf[i] & 0xff);
            }
            stored += got;
        }
        return stored == 0 ? -1 : stored;
    }

    public char[] bytesToChars(byte[] b, int off, int len) {
        if (b == null) {
            throw new NullPointerException();
        }
        if (off < 0 || len < 0 || off > b.length - len) {
            throw new ArrayIndexOutOfBoundsException();
        }
        char[] chars = new char[len];
        for (int i = 0; i < len; i++) {
            chars[i] = (char) (b[off + i] & 0xff);
        }
        return chars;
    }

    public void write(char[] src, int off, int len, OutputStream out, DataOutput dout, byte[] buf)
            throws IOException {
        if (off < 0 || len < 0 || off > src.length - len) {
            throw new ArrayIndexOutOfBoundsException();
        }
        int n = 0;
        for (int i = 0; i < len; i++) {
            char c = src[off + i];
            buf[n++] = c < 0x100 ? (byte) c : (byte) '?';
            if (n == buf.length) {
                flushChunk(buf, n, out, dout);
                n = 0;
            }
        }
        if (n > 0) {
            flushChunk(buf, n, out, dout);
        }
    }

    private static void flushChunk(byte[] buf, int n, OutputStream out, DataOutput dout) throws IOException {
        if (out != null) {
            out.write(buf, 0, n);
        } else {
            dout.write(buf, 0, n);
        }
    }

    public byte[] charsToBytes(char[] src, int off, int len, boolean addNul) {
        if (off < 0 || len < 0 || off > src.length - len) {
            throw new ArrayIndexOutOfBoundsException();
        }
        byte[] bytes = new byte[addNul ? len + 1 : len];
        for (int i = 0; i < len; i++) {
            char c = src[off + i];
            bytes[i] = c < 0x100 ? (byte) c : (byte) '?';
        }
        return bytes;
    }

    public void finish(OutputStream out, DataOutput dout, boolean pending) {
    }
}
