package java.io;

public abstract class InputStream {
    public InputStream() {
    }

    // The next byte 0-255, or -1 at the end.
    public abstract int read() throws IOException;

    public int read(byte[] b) throws IOException {
        return read(b, 0, b.length);
    }

    // Byte by byte through read(); an exception after the first byte ends
    // the read with what was read.
    public int read(byte[] b, int off, int len) throws IOException {
        checkRange(b, off, len);
        if (len == 0) {
            return 0;
        }
        int c = read();
        if (c == -1) {
            return -1;
        }
        b[off] = (byte) c;
        int i = 1;
        try {
            for (; i < len; i++) {
                c = read();
                if (c == -1) {
                    break;
                }
                b[off + i] = (byte) c;
            }
        } catch (IOException e) {
        }
        return i;
    }

    public long skip(long n) throws IOException {
        long skipped = 0;
        while (skipped < n && read() != -1) {
            skipped++;
        }
        return skipped;
    }

    public int available() throws IOException {
        return 0;
    }

    public void close() throws IOException {
    }

    // Synchronized like the overrides of streams that keep a position.
    public synchronized void mark(int readlimit) {
    }

    public synchronized void reset() throws IOException {
        throw new IOException();
    }

    public boolean markSupported() {
        return false;
    }

    // The range check of the byte-array forms: null, a negative offset or
    // length, or a range past the array's end.
    static void checkRange(byte[] b, int off, int len) {
        if (b == null) {
            throw new NullPointerException();
        }
        int end = off + len;
        if (off < 0 || len < 0 || end < 0 || b.length - end < 0) {
            throw new IndexOutOfBoundsException();
        }
    }
}
