import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.PrintStream;
import java.io.Reader;

// Readers, writers and print streams over streams that count what passes:
// a UTF-8 reader takes no byte beyond the chars asked for, malformed or cut
// input fails, a surrogate pair split over writes is joined, a print stream
// interleaves text and bytes in order and swallows every failure.
public class ReadersAndWriters implements Runnable {
    // Counts the bytes handed out, at most step per read; marks and resets.
    static final class Counting extends InputStream {
        final byte[] bytes;
        int pos;
        int step = 1 << 20;
        int skips;
        private int marked;

        Counting(String hex) {
            bytes = CharConverters.bytes(hex);
        }

        public int read() {
            return pos < bytes.length ? bytes[pos++] & 0xff : -1;
        }

        public int read(byte[] b, int off, int len) {
            if (pos == bytes.length) {
                return -1;
            }
            int n = Math.min(Math.min(len, step), bytes.length - pos);
            System.arraycopy(bytes, pos, b, off, n);
            pos += n;
            return n;
        }

        public long skip(long n) {
            skips++;
            int k = (int) Math.min(n, bytes.length - pos);
            pos += k;
            return k;
        }

        public boolean markSupported() {
            return true;
        }

        public synchronized void mark(int limit) {
            marked = pos;
        }

        public synchronized void reset() {
            pos = marked;
        }
    }

    // Keeps the bytes, counts writes, flushes and closes; fails every write once broken.
    static final class Collector extends OutputStream {
        final StringBuffer bytes = new StringBuffer();
        int writes;
        int flushes;
        int closes;
        boolean broken;

        public void write(int b) throws IOException {
            if (broken) {
                throw new IOException("broken");
            }
            writes++;
            bytes.append(bytes.length() > 0 ? " " : "").append(Integer.toHexString((b & 0xff) + 0x100).substring(1));
        }

        public void write(byte[] b, int off, int len) throws IOException {
            for (int i = 0; i < len; i++) {
                write(b[off + i]);
            }
            writes -= len - 1;
        }

        public void flush() {
            flushes++;
        }

        public void close() {
            closes++;
        }
    }

    static final class Plain extends Reader {
        Plain(Object lock) {
            super(lock);
        }

        public int read(char[] cbuf, int off, int len) {
            return -1;
        }

        public void close() {
        }
    }

    public void run() {
        try {
            oneCharAtATime();
            failures();
            writers();
            skipping();
            printStreams();
        } catch (IOException e) {
            say("failed: " + e);
        }
    }

    private static void oneCharAtATime() throws IOException {
        Counting in = new Counting("41 c3 a9 f0 9f 98 80 e2 82 ac");
        Reader r = new InputStreamReader(in, "UTF-8");
        StringBuffer seen = new StringBuffer("one at a time:");
        int c;
        do {
            c = r.read();
            seen.append(' ').append(c < 0 ? "-1" : Integer.toHexString(c)).append('@').append(in.pos);
        } while (c >= 0);
        say(seen.toString());
        in = new Counting("f0 9f 98 80 41 42");
        r = new InputStreamReader(in, "UTF-8");
        char[] cbuf = new char[5];
        int first = r.read(cbuf, 0, 1);
        int rest = r.read(cbuf, 1, 4);
        say("low surrogate kept: " + first + " then " + rest + " " + CharConverters.chars(cbuf) + " read " + in.pos);
        in = new Counting("41 e2 82 ac c3 a9 f0 9f 98 80 42");
        in.step = 1;
        r = new InputStreamReader(in, "UTF-8");
        int n = r.read(cbuf, 0, 5);
        say("byte by byte: " + n + " " + CharConverters.chars(cbuf) + " read " + in.pos);
        in = new Counting("41 e2 82");
        r = new InputStreamReader(in, "UTF-8");
        r.mark(10);
        say("cut before reset: " + r.read(cbuf, 0, 5) + " " + result(r) + "; after reset: " + reread(r, cbuf));
    }

    private static String reread(Reader r, char[] cbuf) throws IOException {
        r.reset();
        return r.read(cbuf, 0, 5) + " " + Integer.toHexString(cbuf[0]);
    }

    private static void failures() throws IOException {
        String[] inputs = {"e2 82", "41", "c3 28 41 42", "41 80", "80", "f4 90 80 80", "f0 9f 28 80"};
        for (int i = 0; i < inputs.length; i++) {
            StringBuffer seen = new StringBuffer("read <" + inputs[i] + ">:");
            Reader r = new InputStreamReader(new Counting(inputs[i]), "UTF-8");
            for (int k = 0; k < 2; k++) {
                seen.append(' ').append(i % 2 == 0 ? result(r) : bulk(r));
            }
            say(seen.toString());
        }
        Reader r = new InputStreamReader(new Counting("41"), "ISO-8859-1");
        r.close();
        r.close();
        say("closed reader: " + result(r) + " ready " + ready(r) + " mark " + r.markSupported());
        r = new InputStreamReader(new Collecting0(), "UTF-8");
        say("no mark: " + mark(r) + "; plain reader: " + mark(new Plain("lock")) + " " + reset(new Plain("lock")) + " "
                + newPlain());
    }

    // A stream without mark support.
    static final class Collecting0 extends InputStream {
        public int read() {
            return -1;
        }
    }

    private static void writers() throws IOException {
        Collector out = new Collector();
        OutputStreamWriter w = new OutputStreamWriter(out, "UTF-8");
        w.write(0xd83d);
        String between = out.bytes.toString();
        w.write(0xde00);
        say("pair over two writes: [" + between + "] then " + out.bytes);
        out = new Collector();
        w = new OutputStreamWriter(out, "UTF-8");
        w.write("a\ud83d".toCharArray());
        w.close();
        w.close();
        say("closed after a high surrogate: " + out.bytes + " closes " + out.closes + "; then " + writeFails(w));
        out = new Collector();
        w = new OutputStreamWriter(out, "UTF-8");
        w.write("\ud83d");
        w.write("\u0041");
        w.write("\ud83d\ude00", 1, 1);
        w.flush();
        say("unpaired: " + out.bytes + " flushes " + out.flushes);
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < 700; i++) {
            text.append(i % 7 == 0 ? '\u0100' : (char) ('a' + i % 26));
        }
        String[] encodings = {"ISO-8859-1", "UTF-8"};
        for (int i = 0; i < encodings.length; i++) {
            out = new Collector();
            w = new OutputStreamWriter(out, encodings[i]);
            w.write(text.toString().toCharArray());
            String all = out.bytes.toString();
            int writes = out.writes;
            out = new Collector();
            w = new OutputStreamWriter(out, encodings[i]);
            w.write(text.toString());
            say(encodings[i] + " 700 chars: " + (all.length() + 1) / 3 + " bytes in " + writes + " writes, from "
                    + all.substring(0, 23) + " to " + all.substring(all.length() - 11) + ", the same from a String "
                    + all.equals(out.bytes.toString()));
        }
    }

    private static void skipping() throws IOException {
        Counting in = new Counting("c3 a9 c3 a9 41 42");
        Reader r = new InputStreamReader(in, "UTF-8");
        say("utf-8 skip: " + r.skip(2) + " then " + Integer.toHexString(r.read()) + " skip " + r.skip(5) + " "
                + skipFails(r, -1));
        in = new Counting("c3 a9 c3 a9 41 42");
        r = new InputStreamReader(in, "ISO8859_1");
        say("latin1 skip: " + r.skip(3) + " by the stream " + in.skips + " then " + Integer.toHexString(r.read()) + " "
                + skipFails(r, -1));
    }

    private static void printStreams() {
        ByteArrayOutputStream array = new ByteArrayOutputStream();
        PrintStream p = new PrintStream(array);
        p.print('a');
        p.println();
        p.write('b');
        say("print, println, write: " + CharConverters.hex(array.toByteArray()));
        Collector out = new Collector();
        p = new PrintStream(out);
        p.println("\u00e9");
        p.print(true);
        p.print(-12L);
        p.print(1.5f);
        p.print(0.25);
        p.print((Object) null);
        p.print((String) null);
        p.print("\u0100".toCharArray());
        boolean error = p.checkError();
        say("texts: " + out.bytes + " error " + error + " flushes " + out.flushes);
        p.close();
        int closes = out.closes;
        int length = out.bytes.length();
        p.print("x");
        p.println("y");
        p.print('z');
        p.println();
        p.write(1);
        p.flush();
        p.close();
        say("after close: error " + p.checkError() + " closes " + closes + "+" + (out.closes - closes) + " more bytes "
                + (out.bytes.length() != length));
        out = new Collector();
        p = new PrintStream(out);
        out.broken = true;
        p.print("x");
        say("failing stream: error " + p.checkError());
        try {
            new PrintStream(null);
            say("null stream taken");
        } catch (NullPointerException e) {
            say("null stream: NullPointerException");
        }
    }

    private static String result(Reader r) {
        try {
            int c = r.read();
            return c < 0 ? "-1" : Integer.toHexString(c);
        } catch (IOException e) {
            return "IOException(" + e.getMessage() + ")";
        }
    }

    private static String bulk(Reader r) {
        char[] cbuf = new char[8];
        try {
            int n = r.read(cbuf, 0, 8);
            StringBuffer s = new StringBuffer().append(n);
            for (int i = 0; i < n; i++) {
                s.append(i == 0 ? "[" : " ").append(Integer.toHexString(cbuf[i])).append(i == n - 1 ? "]" : "");
            }
            return s.toString();
        } catch (IOException e) {
            return "IOException(" + e.getMessage() + ")";
        }
    }

    private static String ready(Reader r) {
        try {
            return "" + r.ready();
        } catch (IOException e) {
            return "IOException(" + e.getMessage() + ")";
        }
    }

    private static String mark(Reader r) {
        try {
            r.mark(1);
            return "marked";
        } catch (IOException e) {
            return "IOException(" + e.getMessage() + ")";
        }
    }

    private static String reset(Reader r) {
        try {
            r.reset();
            return "reset";
        } catch (IOException e) {
            return "IOException(" + e.getMessage() + ")";
        }
    }

    private static String newPlain() {
        try {
            new Plain(null);
            return "taken";
        } catch (NullPointerException e) {
            return "NullPointerException";
        }
    }

    private static String writeFails(OutputStreamWriter w) {
        try {
            w.write('x');
            return "written";
        } catch (IOException e) {
            return "IOException(" + e.getMessage() + ")";
        }
    }

    private static String skipFails(Reader r, long n) {
        try {
            return "" + r.skip(n);
        } catch (IllegalArgumentException e) {
            return "IllegalArgumentException(" + e.getMessage() + ")";
        } catch (IOException e) {
            return "IOException(" + e.getMessage() + ")";
        }
    }

    private static void say(String s) {
        System.out.println(s);
    }
}
