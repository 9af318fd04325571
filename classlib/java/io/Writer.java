package java.io;

// Chars to some destination. Every operation holds lock: the writer itself
// unless another object was given.
public abstract class Writer {
    private static final int BUFFER_CHARS = 1024;

    private char[] writeBuffer;
    protected Object lock;

    protected Writer() {
        lock = this;
    }

    protected Writer(Object lock) {
        if (lock == null) {
            throw new NullPointerException();
        }
        this.lock = lock;
    }

    public void write(int c) throws IOException {
        synchronized (lock) {
            if (writeBuffer == null) {
                writeBuffer = new char[BUFFER_CHARS];
            }
            writeBuffer[0] = (char) c;
            write(writeBuffer, 0, 1);
        }
    }

    public void write(char[] cbuf) throws IOException {
        write(cbuf, 0, cbuf.length);
    }

    public abstract void write(char[] cbuf, int off, int len) throws IOException;

    public void write(String str) throws IOException {
        write(str, 0, str.length());
    }

    public void write(String str, int off, int len) throws IOException {
        synchronized (lock) {
            char[] chars;
            if (len <= BUFFER_CHARS) {
                if (writeBuffer == null) {
                    writeBuffer = new char[BUFFER_CHARS];
                }
                chars = writeBuffer;
            } else {
                chars = new char[len];
            }
            str.getChars(off, off + len, chars, 0);
            write(chars, 0, len);
        }
    }

    public abstract void flush() throws IOException;

    public abstract void close() throws IOException;
}
