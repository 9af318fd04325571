package java.io;

// Chars from some source. Every operation holds lock: the reader itself
// unless another object was given.
public abstract class Reader {
    private static final int SKIP_CHUNK = 8192;

    protected Object lock;
    private char[] skipBuffer;

    protected Reader() {
        lock = this;
    }

    protected Reader(Object lock) {
        if (lock == null) {
            throw new NullPointerException();
        }
        this.lock = lock;
    }

    public int read() throws IOException {
        char[] cb = new char[1];
        return read(cb, 0, 1) == -1 ? -1 : cb[0];
    }

    public int read(char[] cbuf) throws IOException {
        return read(cbuf, 0, cbuf.length);
    }

    public abstract int read(char[] cbuf, int off, int len) throws IOException;

    // Reads and drops chars until n are skipped or the input ends.
    public long skip(long n) throws IOException {
        if (n < 0) {
            throw new IllegalArgumentException("skip value is negative");
        }
        int chunk = n < SKIP_CHUNK ? (int) n : SKIP_CHUNK;
        synchronized (lock) {
            if (skipBuffer == null || skipBuffer.length < chunk) {
                skipBuffer = new char[chunk];
            }
            long left = n;
            while (left > 0) {
                int got = read(skipBuffer, 0, left < chunk ? (int) left : chunk);
                if (got == -1) {
                    break;
                }
                left -= got;
            }
            return n - left;
        }
    }

    public boolean ready() throws IOException {
        return false;
    }

    public boolean markSupported() {
        return false;
    }

    public void mark(int readAheadLimit) throws IOException {
        throw new IOException("mark() not supported");
    }

    public void reset() throws IOException {
        throw new IOException("reset() not supported");
    }

    public abstract void close() throws IOException;
}
