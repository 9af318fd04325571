package java.io;

import com.vylo.io.CharConv;

// Chars encoded onto a byte stream by a converter. Nothing is held back
// between calls except a high surrogate waiting in the work buffer for its
// partner. Both buffers exist from construction and Strings pass through
// the text buffer in pieces, so writing allocates nothing: a print stream
// still prints once the heap is full.
public class OutputStreamWriter extends Writer {
    private OutputStream out;  // null once closed
    private CharConv converter;
    private static final int TEXT_CHARS = 128;

    private final char[] text = new char[TEXT_CHARS];  // a String's chars on their way to the converter
    private final byte[] work = new byte[512];

    public OutputStreamWriter(OutputStream os) {
        super(os);
        out = os;
        converter = CharConv.getDefaultConverter();
    }

    public OutputStreamWriter(OutputStream os, String enc) throws UnsupportedEncodingException {
        super(os);
        if (enc == null) {
            throw new NullPointerException();
        }
        out = os;
        converter = CharConv.getConverter(enc);
    }

    // The print stream's writer, whose converter it chooses itself.
    OutputStreamWriter(OutputStream os, CharConv converter) {
        super(os);
        out = os;
        this.converter = converter;
    }

    public void write(int c) throws IOException {
        synchronized (lock) {
            ensureOpen();
            text[0] = (char) c;
            converter.write(text, 0, 1, out, null, work);
        }
    }

    public void write(char[] cbuf, int off, int len) throws IOException {
        if (off < 0 || len < 0 || off > cbuf.length - len) {
            throw new IndexOutOfBoundsException();
        }
        synchronized (lock) {
            ensureOpen();
            converter.write(cbuf, off, len, out, null, work);
        }
    }

    public void write(String str, int off, int len) throws IOException {
        if (off < 0 || len < 0 || off > str.length() - len) {
            throw new IndexOutOfBoundsException();
        }
        synchronized (lock) {
            ensureOpen();
            while (len > 0) {
                int n = len < TEXT_CHARS ? len : TEXT_CHARS;
                str.getChars(off, off + n, text, 0);
                converter.write(text, 0, n, out, null, work);
                off += n;
                len -= n;
            }
        }
    }

    public void flush() throws IOException {
        synchronized (lock) {
            ensureOpen();
            out.flush();
        }
    }

    // A high surrogate still waiting is finished by the converter ('?' in UTF-8).
    public void close() throws IOException {
        synchronized (lock) {
            if (out != null) {
                flush();
                converter.finish(out, null, work[work.length - 1] != 0);
                out.close();
                out = null;
            }
        }
    }

    private void ensureOpen() throws IOException {
        if (out == null) {
            throw new IOException("Closed.");
        }
    }
}
