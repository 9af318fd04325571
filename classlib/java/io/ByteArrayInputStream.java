package java.io;

public class ByteArrayInputStream extends InputStream {
    protected byte[] buf;
    protected int pos;
    protected int mark;
    protected int count;

    public ByteArrayInputStream(byte[] buf) {
        this.buf = buf;
        count = buf.length;
    }

    // No checks beyond clipping the end to the array: a bad offset shows at
    // the first read, through the array's own bounds check.
    public ByteArrayInputStream(byte[] buf, int offset, int length) {
        this.buf = buf;
        pos = mark = offset;
        count = Math.min(offset + length, buf.length);
    }

    public synchronized int read() {
        return pos < count ? buf[pos++] & 0xff : -1;
    }

    public synchronized int read(byte[] b, int off, int len) {
        InputStream.checkRange(b, off, len);
        if (len == 0) {
            return 0;
        }
        if (pos >= count) {
            return -1;
        }
        int n = Math.min(len, count - pos);
        System.arraycopy(buf, pos, b, off, n);
        pos += n;
        return n;
    }

    public synchronized long skip(long n) {
        if (n <= 0) {
            return 0;
        }
        int k = count - pos;
        if (n < k) {
            k = (int) n;
        }
        if (k < 0) {
            k = 0;
        }
        pos += k;
        return k;
    }

    public synchronized int available() {
        return count - pos;
    }

    public boolean markSupported() {
        return true;
    }

    public void mark(int readAheadLimit) {
        mark = pos;
    }

    public synchronized void reset() {
        pos = mark;
    }

    public synchronized void close() throws IOException {
    }
}
