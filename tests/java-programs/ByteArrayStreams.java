import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

// The byte-array streams and the defaults of InputStream and OutputStream:
// growth, views past the array's end, mark and reset, range checks, and
// which calls the defaults make.
public class ByteArrayStreams implements Runnable {
    // Shows the array the stream grows.
    static class Sized extends ByteArrayOutputStream {
        Sized() {
        }

        Sized(int n) {
            super(n);
        }

        int capacity() {
            return buf.length;
        }
    }

    // Gives 1, 2, 3, ... and counts the calls; call `failAt` fails.
    static class Counting extends InputStream {
        int calls;
        int failAt = -1;
        int endAt = 100;

        public int read() throws IOException {
            calls++;
            if (calls == failAt) {
                throw new IOException("read " + calls);
            }
            return calls >= endAt ? -1 : calls;
        }
    }

    // Records the single-byte writes.
    static class Recording extends OutputStream {
        StringBuffer log = new StringBuffer();

        public void write(int b) {
            log.append(' ').append(b);
        }
    }

    private static String list(byte[] b, int n) {
        StringBuffer s = new StringBuffer();
        for (int i = 0; i < n; i++) {
            s.append(i == 0 ? "" : " ").append(b[i]);
        }
        return s.toString();
    }

    private static byte[] ten() {
        byte[] b = new byte[10];
        for (int i = 0; i < 10; i++) {
            b[i] = (byte) (i + 1);
        }
        return b;
    }

    private static void output() {
        Sized out = new Sized(0);
        StringBuffer sizes = new StringBuffer();
        for (int i = 0; i < 3; i++) {
            out.write('a' + i);
            sizes.append(' ').append(out.capacity());
        }
        out.write(ten(), 0, 10);
        sizes.append(' ').append(out.capacity());
        out.write(ten(), 3, 0);
        System.out.println("capacity 0 grows to" + sizes + ", size " + out.size() + ", bytes "
                + list(out.toByteArray(), out.size()));
        out.reset();
        out.write(ten(), 8, 2);
        System.out.println("after reset: size " + out.size() + ", bytes " + list(out.toByteArray(), out.size())
                + ", capacity " + out.capacity());
        ByteArrayOutputStream text = new ByteArrayOutputStream();
        text.write('o');
        text.write('k');
        System.out.println("toString [" + text + "], default capacity " + new Sized().capacity());
        int[][] ranges = {{-1, 1}, {0, -1}, {9, 2}, {11, 0}, {1, Integer.MAX_VALUE}, {10, 0}};
        for (int i = 0; i < ranges.length; i++) {
            try {
                text.write(ten(), ranges[i][0], ranges[i][1]);
                System.out.println("write(b, " + ranges[i][0] + ", " + ranges[i][1] + ") size " + text.size());
            } catch (IndexOutOfBoundsException e) {
                System.out.println("write(b, " + ranges[i][0] + ", " + ranges[i][1] + ") " + e.getClass().getName());
            }
        }
        try {
            new ByteArrayOutputStream(-1);
            System.out.println("capacity -1 accepted");
        } catch (IllegalArgumentException e) {
            System.out.println("capacity -1: " + e.getClass().getName());
        }
    }

    private static void input() {
        ByteArrayInputStream in = new ByteArrayInputStream(ten(), 5, 100);
        byte[] got = new byte[20];
        int n = in.read(got, 0, 20);
        System.out.println("(buf, 5, 100) on 10 bytes: read " + n + ": " + list(got, n) + ", then "
                + in.read(got, 0, 20) + " and " + in.read() + ", available " + in.available());
        in.reset();
        System.out.println("reset without mark goes back to the offset: " + in.read());
        in = new ByteArrayInputStream(ten());
        in.read();
        in.read();
        in.mark(0);
        StringBuffer s = new StringBuffer();
        s.append(in.read()).append(' ').append(in.read()).append(' ').append(in.skip(3));
        in.reset();
        s.append(", after reset ").append(in.read()).append(", skip(-1) ").append(in.skip(-1));
        s.append(", skip(100) ").append(in.skip(100)).append(", available ").append(in.available());
        System.out.println("mark at 2: " + s + ", markSupported " + in.markSupported());
        // A negative offset fails at the first read, through the array's checks.
        for (int i = 0; i < 2; i++) {
            in = new ByteArrayInputStream(ten(), -3, 5);
            try {
                System.out.println("(buf, -3, 5) read: " + (i == 0 ? in.read() : in.read(got, 0, 2)));
            } catch (IndexOutOfBoundsException e) {
                System.out.println("(buf, -3, 5) " + (i == 0 ? "read() " : "read(b, 0, 2) ") + e.getClass().getName()
                        + ", available " + in.available());
            }
        }
        int[][] ranges = {{-1, 1}, {0, -1}, {15, 6}, {0, 0}};
        for (int i = 0; i < ranges.length; i++) {
            ByteArrayInputStream fresh = new ByteArrayInputStream(ten());
            try {
                System.out.println("read(b, " + ranges[i][0] + ", " + ranges[i][1] + ") "
                        + fresh.read(got, ranges[i][0], ranges[i][1]) + ", available " + fresh.available());
            } catch (IndexOutOfBoundsException e) {
                System.out.println("read(b, " + ranges[i][0] + ", " + ranges[i][1] + ") " + e.getClass().getName());
            }
        }
    }

    // InputStream's array read, skip and mark as a subclass with only read()
    // sees them.
    private static void defaults() throws IOException {
        byte[] b = new byte[8];
        Counting c = new Counting();
        System.out.println("read(b, 0, 0) " + c.read(b, 0, 0) + ", read() calls " + c.calls);
        try {
            c.read(b, -1, 1);
        } catch (IndexOutOfBoundsException e) {
            System.out.println("read(b, -1, 1) " + e.getClass().getName() + ", read() calls " + c.calls);
        }
        try {
            c.read(b, 4, 5);
        } catch (IndexOutOfBoundsException e) {
            System.out.println("read(b, 4, 5) " + e.getClass().getName() + ", read() calls " + c.calls);
        }
        int n = c.read(b, 2, 4);
        System.out.println("read(b, 2, 4) " + n + ": " + list(b, 8) + ", read() calls " + c.calls);
        c = new Counting();
        c.failAt = 3;
        n = c.read(b, 0, 8);
        System.out.println("failure at the third read: " + n + " bytes, read() calls " + c.calls);
        c = new Counting();
        c.failAt = 1;
        try {
            c.read(b, 0, 8);
        } catch (IOException e) {
            System.out.println("failure at the first read: " + e.getMessage());
        }
        c = new Counting();
        c.endAt = 3;
        n = c.read(b);
        System.out.println("end after 2: read " + n + ", then " + c.read(b, 0, 8) + ", skip " + c.skip(5));
        c = new Counting();
        c.endAt = 6;
        System.out.println("skip(3) " + c.skip(3) + ", skip(10) " + c.skip(10) + ", skip(-4) " + c.skip(-4)
                + ", available " + c.available() + ", markSupported " + c.markSupported());
        c.mark(10);
        try {
            c.reset();
            System.out.println("reset returned");
        } catch (IOException e) {
            System.out.println("reset: " + e.getClass().getName());
        }
        Recording r = new Recording();
        r.write(ten(), 7, 3);
        r.write(new byte[] {-1});
        try {
            r.write(ten(), 8, 3);
        } catch (IndexOutOfBoundsException e) {
            r.log.append(" / ").append(e.getClass().getName());
        }
        r.flush();
        r.close();
        System.out.println("OutputStream writes:" + r.log);
    }

    public void run() {
        output();
        input();
        try {
            defaults();
        } catch (IOException e) {
            System.out.println("unexpected " + e);
        }
    }
}
