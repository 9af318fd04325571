package java.io;

// Text to a byte stream, ISO-8859-1 for now. Never throws: a failure sets
// the error flag that checkError reports.
public class PrintStream extends OutputStream {
    private OutputStream out;
    private boolean trouble;

    public PrintStream(OutputStream out) {
        if (out == null) {
            throw new NullPointerException();
        }
        this.out = out;
    }

    public synchronized void write(int b) {
        try {
            out.write(b);
        } catch (IOException e) {
            trouble = true;
        }
    }

    public synchronized void write(byte[] b, int off, int len) {
        try {
            out.write(b, off, len);
        } catch (IOException e) {
            trouble = true;
        }
    }

    public synchronized void flush() {
        try {
            out.flush();
        } catch (IOException e) {
            trouble = true;
        }
    }

    public synchronized void close() {
        try {
            out.close();
        } catch (IOException e) {
            trouble = true;
        }
    }

    public synchronized boolean checkError() {
        flush();
        return trouble;
    }

    protected void setError() {
        trouble = true;
    }

    public synchronized void print(String s) {
        if (s == null) {
            s = "null";
        }
        int n = s.length();
        for (int i = 0; i < n; i++) {
            char c = s.charAt(i);
            write(c < 0x100 ? c : '?');
        }
    }

    public void print(Object obj) {
        print(String.valueOf(obj));
    }

    public void print(char c) {
        print(String.valueOf(c));
    }

    public void print(int i) {
        print(String.valueOf(i));
    }

    public void print(long l) {
        print(String.valueOf(l));
    }

    public void print(float f) {
        print(String.valueOf(f));
    }

    public void print(double d) {
        print(String.valueOf(d));
    }

    public void print(boolean b) {
        print(b ? "true" : "false");
    }

    public void print(char[] s) {
        print(new String(s));
    }

    public synchronized void println() {
        write('\n');
    }

    public synchronized void println(String s) {
        print(s);
        println();
    }

    public synchronized void println(Object obj) {
        print(obj);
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

    public synchronized void println(boolean b) {
        print(b);
        println();
    }

    public synchronized void println(char[] s) {
        print(s);
        println();
    }
}
