package java.io;

import com.vylo.io.CharConv;

// Text through a writer of the default encoding, bytes straight to the byte
// stream; a line ends with the single byte 0x0A. Never throws an
// IOException: a failure, a closed stream included, sets the error flag
// that checkError reports.
public class PrintStream extends OutputStream {
    private boolean trouble;
    private OutputStreamWriter charOut;
    private OutputStream out;  // null once closed
    private boolean closing;

    public PrintStream(OutputStream out) {
        if (out == null) {
            throw new NullPointerException();
        }
        charOut = new OutputStreamWriter(out, CharConv.converterFor(out));
        this.out = out;
    }

    public synchronized void write(int b) {
        try {
            ensureOpen();
            out.write(b);
        } catch (IOException e) {
            trouble = true;
        }
    }

    public synchronized void write(byte[] b, int off, int len) {
        try {
            ensureOpen();
            out.write(b, off, len);
        } catch (IOException e) {
            trouble = true;
        }
    }

    public synchronized void flush() {
        try {
            ensureOpen();
            charOut.flush();
        } catch (IOException e) {
            trouble = true;
        }
    }

    // Once only; the writer flushes and closes the byte stream.
    public synchronized void close() {
        if (closing) {
            return;
        }
        closing = true;
        try {
            charOut.close();
        } catch (IOException e) {
            trouble = true;
        }
        charOut = null;
        out = null;
    }

    void ensureOpen() throws IOException {
        if (out == null) {
            throw new IOException("Stream closed");
        }
    }

    public boolean checkError() {
        if (out != null) {
            flush();
        }
        return trouble;
    }

    protected void setError() {
        trouble = true;
    }

    public void print(boolean b) {
        print(b ? "true" : "false");
    }

    public void print(char c) {
        try {
            ensureOpen();
            charOut.write(c);
        } catch (IOException e) {
            trouble = true;
        }
    }

    public void print(int i) {
        print(Integer.toString(i, 10));
    }

    public void print(long l) {
        print(Long.toString(l, 10));
    }

    public void print(float f) {
        print(Float.toString(f));
    }

    public void print(double d) {
        print(Double.toString(d));
    }

    public synchronized void print(char[] s) {
        try {
            ensureOpen();
            charOut.write(s);
        } catch (IOException e) {
            trouble = true;
        }
    }

    public synchronized void print(String s) {
        try {
            ensureOpen();
            charOut.write(s != null ? s : "null");
        } catch (IOException e) {
            trouble = true;
        }
    }

    public void print(Object obj) {
        print(String.valueOf(obj));
    }

    public void println() {
        write(0x0a);
    }

    public synchronized void println(boolean b) {
        print(b);
        println();
    }

    public synchronized void println(char c) {
        print(c);
        println();
    }

    public synchronized void println(int i) {
        print(i);
        println();
    }

    public synchronized void println(long l) {
        print(l);
        println();
    }

    public synchronized void println(float f) {
        print(f);
        println();
    }

    public synchronized void println(double d) {
        print(d);
        println();
    }

    public synchronized void println(char[] s) {
        print(s);
        println();
    }

    public synchronized void println(String s) {
        print(s);
        println();
    }

    public synchronized void println(Object obj) {
        print(obj);
        println();
    }
}
