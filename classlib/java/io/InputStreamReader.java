package java.io;

import com.vylo.io.CharConv;
import com.vylo.io.CharConvISO88591;

// Chars decoded from a byte stream by a converter, which keeps its state
// in the work buffer between reads.
public class InputStreamReader extends Reader {
    private InputStream in;  // null once closed
    private CharConv converter;
    private final byte[] work = new byte[512];
    private char[] oneChar;

    public InputStreamReader(InputStream is) {
        super(is);
        in = is;
        converter = CharConv.getDefaultConverter();
    }

    public InputStreamReader(InputStream is, String enc) throws UnsupportedEncodingException {
        super(is);
        if (enc == null) {
            throw new NullPointerException();
        }
        in = is;
        converter = CharConv.getConverter(enc);
    }

    public int read() throws IOException {
        synchronized (lock) {
            ensureOpen();
            if (oneChar == null) {
                oneChar = new char[1];
            }
            return converter.read(oneChar, 0, 1, in, null, work) == 1 ? oneChar[0] : -1;
        }
    }

    public int read(char[] cbuf, int off, int len) throws IOException {
        if (off < 0 || len < 0 || off > cbuf.length - len) {
            throw new IndexOutOfBoundsException();
        }
        synchronized (lock) {
            ensureOpen();
            return converter.read(cbuf, off, len, in, null, work);
        }
    }

    // One byte per char in ISO-8859-1: the byte stream skips directly.
    public long skip(long n) throws IOException {
        if (!(converter instanceof CharConvISO88591)) {
            return super.skip(n);
        }
        if (n < 0) {
            throw new IllegalArgumentException();
        }
        synchronized (lock) {
            ensureOpen();
            return in.skip(n);
        }
    }

    public boolean ready() throws IOException {
        synchronized (lock) {
            ensureOpen();
            return in.available() > 0;
        }
    }

    public boolean markSupported() {
        synchronized (lock) {
            return in != null && in.markSupported();
        }
    }

    public void mark(int readAheadLimit) throws IOException {
        synchronized (lock) {
            if (!markSupported()) {
                throw new IOException();
            }
            ensureOpen();
            in.mark(readAheadLimit);
        }
    }

    // A sequence begun before the mark's position is dropped.
    public void reset() throws IOException {
        synchronized (lock) {
            ensureOpen();
            in.reset();
            work[0] = 0;
        }
    }

    public void close() throws IOException {
        synchronized (lock) {
            if (in != null) {
                in.close();
                in = null;
                converter = null;
            }
        }
    }

    private void ensureOpen() throws IOException {
        if (in == null) {
            throw new IOException("Stream closed");
        }
    }
}
