import com.vylo.io.BinaryInputStream;
import com.vylo.io.BinaryOutputStream;
import com.vylo.io.ByteBufferOutputStream;
import com.vylo.io.FastByteArrayInputStream;
import com.vylo.io.IOUtil;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.EOFException;
import java.io.IOException;

// The binary streams: byte order, views of array ranges, the defaults of
// the base classes as a stream that is not an array sees them, and reads
// and writes at positions set outside the array.
public class BinaryStreams implements Runnable {
    // Not seekable; hands out at most one byte per array read.
    static class Trickle extends BinaryInputStream {
        private final ByteArrayInputStream in;

        Trickle(byte[] b) {
            in = new ByteArrayInputStream(b);
        }

        public int read(byte[] b, int off, int len) {
            return in.read(b, off, len == 0 ? 0 : 1);
        }
    }

    // Collects what the base class hands down, one entry per array write.
    static class Collecting extends BinaryOutputStream {
        final ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        int calls;

        public void write(int b) {
            calls++;
            bytes.write(b);
        }

        public void write(byte[] b, int off, int len) {
            calls++;
            bytes.write(b, off, len);
        }
    }

    private static String hex(byte[] b, int from, int to) {
        StringBuffer s = new StringBuffer();
        for (int i = from; i < to; i++) {
            s.append(i == from ? "" : " ").append(Integer.toHexString((b[i] & 0xff) + 0x100).substring(1));
        }
        return s.toString();
    }

    private static byte[] bytes(int[] v) {
        byte[] b = new byte[v.length];
        for (int i = 0; i < v.length; i++) {
            b[i] = (byte) v[i];
        }
        return b;
    }

    private static byte[] counting(int n) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            b[i] = (byte) i;
        }
        return b;
    }

    private static int count(String s, String part) {
        int n = 0;
        for (int i = s.indexOf(part); i >= 0; i = s.indexOf(part, i + 1)) {
            n++;
        }
        return n;
    }

    private static String name(Throwable e) {
        String n = e.getClass().getName();
        return n.substring(n.lastIndexOf('.') + 1);
    }

    // The same values through the array stream and through the defaults.
    private static void values() throws IOException {
        byte[] b = bytes(new int[] {0x12, 0x34, 0x12, 0x34, 0xff, 0xff, 0xff, 0xfe, 0xff, 0xff, 0xff, 0xfe, 0x80,
            0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
        BinaryInputStream[] streams = {new FastByteArrayInputStream(b), new Trickle(b)};
        for (int i = 0; i < streams.length; i++) {
            BinaryInputStream in = streams[i];
            System.out.println((i == 0 ? "array" : "trickle") + ": readShort(true) 0x"
                    + Integer.toHexString(in.readShort(true)) + ", readShort(false) 0x"
                    + Integer.toHexString(in.readShort(false)) + ", readInt(true) " + in.readInt(true)
                    + ", readIntLE 0x" + Integer.toHexString(in.readIntLE()) + ", read " + in.read()
                    + ", readShortLE 0x" + Integer.toHexString(in.readShortLE()) + ", readIntBE 0x"
                    + Integer.toHexString(in.readIntBE()) + ", readInt at 2 left " + failure(in)
                    + ", position " + in.position() + ", length " + in.length() + ", seekable "
                    + in.isSeekable() + ", markSupported " + in.markSupported());
        }
        // 12 bytes: the defaults stop after 3 ints, the array stream refuses
        // and stays where it was.
        int[] ints = new int[6];
        Trickle trickle = new Trickle(counting(12));
        System.out.println("default readInts(5) with 12 bytes: " + trickle.readInts(ints, 1, 5, true) + ": 0x"
                + Integer.toHexString(ints[1]) + " 0x" + Integer.toHexString(ints[3]) + " " + ints[4]);
        FastByteArrayInputStream fast = new FastByteArrayInputStream(counting(12));
        String refused;
        try {
            fast.readInts(ints, 0, 5, true);
            refused = "read";
        } catch (ArrayIndexOutOfBoundsException e) {
            refused = name(e);
        }
        try {
            fast.readInts(ints, 4, 3, true);
        } catch (ArrayIndexOutOfBoundsException e) {
            refused += ", ints range " + name(e);
        }
        System.out.println("array readInts(5) with 12 bytes: " + refused + ", position " + fast.position()
                + "; readInts(3) little-endian " + fast.readInts(ints, 3, 3, false) + ": 0x"
                + Integer.toHexString(ints[3]) + " 0x" + Integer.toHexString(ints[5]) + ", position "
                + fast.position());
        try {
            trickle.seek(0);
        } catch (IOException e) {
            System.out.println("default seek: " + name(e) + " " + e.getMessage());
        }
    }

    private static String failure(BinaryInputStream in) {
        try {
            return "0x" + Integer.toHexString(in.readInt(true));
        } catch (IOException e) {
            return name(e);
        }
    }

    private static void views() throws IOException {
        byte[] b = counting(30);
        FastByteArrayInputStream view = new FastByteArrayInputStream(b, 10, 10);
        StringBuffer s = new StringBuffer();
        s.append(view).append(": length ").append(view.length()).append(", position ").append(view.position());
        s.append(", read ").append(view.read()).append(", seek(0) position ");
        view.seek(0);
        s.append(view.position()).append(", seek(5) read ");
        view.seek(5);
        s.append(view.read()).append(", available ").append(view.available());
        view.mark(0);
        s.append(", skip(100) ").append(view.skip(100)).append(", skip(-1) ").append(view.skip(-1));
        s.append(", at end: read ").append(view.read()).append(" read(b) ").append(view.read(new byte[4]));
        s.append(" read(b, 0, 0) ").append(view.read(new byte[4], 0, 0)).append(" readShort ").append(failure(view));
        view.reset();
        s.append(", reset position ").append(view.position());
        System.out.println(s);
        byte[] got = new byte[8];
        int n = view.read(got, 1, 7);
        System.out.println("read(b, 1, 7) from 16: " + n + ": " + hex(got, 1, 1 + n));
        BinaryInputStream sub = new FastByteArrayInputStream(b).subStream(3, 4);
        System.out.println("subStream(3, 4): " + sub + " " + sub.readIntBE() + " read " + sub.read());
        FastByteArrayInputStream filled = new FastByteArrayInputStream(new ByteArrayInputStream(b), 5);
        System.out.println("filled from a stream: " + filled + ", 0x" + Integer.toHexString(filled.readIntBE()));
        try {
            new FastByteArrayInputStream(new ByteArrayInputStream(counting(3)), 5);
        } catch (EOFException e) {
            System.out.println("filling 5 from 3 bytes: " + name(e));
        }
        try {
            filled.fill(new ByteArrayInputStream(b), 6);
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("filling 6 into 5: " + name(e));
        }
        int[] start = {-1};
        byte[] at = IOUtil.readAt(new FastByteArrayInputStream(b), 27, 3, start);
        System.out.println("readAt(27, 3): " + hex(at, 0, at.length) + ", start " + start[0]);
        String[] fails = {"readAt(28, 3)", "readFully 3 of 2 left", "skipFully 3 of 2 left", "subStream(29, 2)"};
        for (int i = 0; i < fails.length; i++) {
            FastByteArrayInputStream in = new FastByteArrayInputStream(b);
            in.seek(28);
            try {
                switch (i) {
                case 0: IOUtil.readAt(in, 28, 3, start); break;
                case 1: IOUtil.readFully(in, got, 0, 3); break;
                case 2: IOUtil.skipFully(in, 3); break;
                default: in.subStream(29, 2); break;
                }
                System.out.println(fails[i] + ": done");
            } catch (IOException e) {
                System.out.println(fails[i] + ": " + name(e) + ", position " + in.position());
            }
        }
        IOUtil.skipFully(view, 0);
        try {
            new FastByteArrayInputStream(b, 25, 6);
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("view 25..31 of 30 bytes: " + name(e));
        }
    }

    private static void outputs() throws IOException {
        ByteBufferOutputStream out = new ByteBufferOutputStream(18);
        System.out.print("empty: " + out);
        out.write(0x01);
        out.write(0xab);
        System.out.print("two bytes: " + out);
        out.writeShort(0x1234, true);
        out.writeShortLE(0x1234);
        out.writeInt(-2, true);
        out.writeIntLE(0x01020304);
        out.writeInts(new int[] {9, 0x0a0b0c0d}, 1, 1, false);
        System.out.print("values: " + out);
        System.out.println("size " + out.size() + ", length " + out.length() + ", position " + out.position());
        String[] full = {"write", "writeShort", "writeInts 1", "write(b, 0, 2)", "write(b, 1, 2) of 2"};
        for (int i = 0; i < full.length; i++) {
            try {
                switch (i) {
                case 0: out.write(7); break;
                case 1: out.writeShort(7, true); break;
                case 2: out.writeInts(new int[1], 0, 1, true); break;
                case 3: out.write(new byte[2], 0, 2); break;
                default: out.write(new byte[2], 1, 2); break;
                }
                System.out.println(full[i] + " with 0 left: written");
            } catch (ArrayIndexOutOfBoundsException e) {
                System.out.println(full[i] + " with 0 left: " + name(e) + ", size " + out.size());
            }
        }
        out.seek(2);
        out.writeIntBE(0x05060708);
        ByteArrayOutputStream target = new ByteArrayOutputStream();
        out.writeTo(target, false);
        out.writeTo(target, true);
        byte[] t = target.toByteArray();
        System.out.println("seek(2), writeIntBE, writeTo twice: " + t.length + " bytes, " + hex(t, 0, 8)
                + ", after reset size " + out.size());

        Collecting c = new Collecting();
        c.writeShort(0x1234, false);
        c.writeInt(0x01020304, true);
        c.writeIntBE(-2);
        c.writeShortLE(0xabcd);
        c.writeInts(new int[] {1, 2, 3}, 1, 2, false);
        byte[] got = c.bytes.toByteArray();
        System.out.println("defaults: " + hex(got, 0, got.length) + " in " + c.calls + " writes, length " + c.length()
                + ", position " + c.position());
        String[] refused = {"seek", "setLength"};
        for (int i = 0; i < refused.length; i++) {
            try {
                if (i == 0) {
                    c.seek(0);
                } else {
                    c.setLength(0);
                }
            } catch (IOException e) {
                System.out.println("default " + refused[i] + ": " + name(e) + " " + e.getMessage());
            }
        }
    }

    // Every operation at a position set outside the view or the array.
    private static final int[] SEEKS = {-1, -11, 15, 19, 21, 1000, Integer.MAX_VALUE, Integer.MIN_VALUE};
    private static final String[] READS = {"read", "read(b)", "read(b,0,0)", "readShort", "readInt", "readInts",
        "readInts 0", "subStream"};
    private static final String[] WRITES = {"write", "write(b)", "writeShort", "writeInt", "writeInts",
        "writeInts 0", "writeTo"};

    private static String attempt(FastByteArrayInputStream in, int op) {
        try {
            switch (op) {
            case 0: return "" + in.read();
            case 1: return "" + in.read(new byte[3]);
            case 2: return "" + in.read(new byte[3], 0, 0);
            case 3: return "" + in.readShort(true);
            case 4: return "" + in.readIntBE();
            case 5: return "" + in.readInts(new int[2], 0, 2, true);
            case 6: return "" + in.readInts(new int[2], 0, 0, true);
            default: return "" + in.subStream(in.position() - 10, 1);
            }
        } catch (Exception e) {
            return name(e);
        }
    }

    private static String attempt(ByteBufferOutputStream out, int op) {
        try {
            switch (op) {
            case 0: out.write(1); break;
            case 1: out.write(new byte[3]); break;
            case 2: out.writeShort(1, false); break;
            case 3: out.writeInt(1, true); break;
            case 4: out.writeInts(new int[2], 0, 2, true); break;
            case 5: out.writeInts(new int[2], 0, 0, true); break;
            default: out.writeTo(new ByteArrayOutputStream(), false); break;
            }
            return "done";
        } catch (Exception e) {
            return name(e);
        }
    }

    private static void outside() {
        byte[] b = counting(30);
        for (int i = 0; i < SEEKS.length; i++) {
            StringBuffer s = new StringBuffer("seek(" + SEEKS[i] + ") in view 10..19:");
            for (int op = 0; op < READS.length; op++) {
                FastByteArrayInputStream in = new FastByteArrayInputStream(b, 10, 10);
                in.seek(SEEKS[i]);
                s.append(' ').append(READS[op]).append(' ').append(attempt(in, op));
            }
            FastByteArrayInputStream in = new FastByteArrayInputStream(b, 10, 10);
            in.seek(SEEKS[i]);
            s.append(", available ").append(in.available()).append(" skip(5) ").append(in.skip(5));
            s.append(" position ").append(in.position());
            System.out.println(s);
        }
        for (int i = 0; i < SEEKS.length; i++) {
            StringBuffer s = new StringBuffer("seek(" + SEEKS[i] + ") in 20 bytes:");
            for (int op = 0; op < WRITES.length; op++) {
                ByteBufferOutputStream out = new ByteBufferOutputStream(20);
                out.seek(SEEKS[i]);
                s.append(' ').append(WRITES[op]).append(' ').append(attempt(out, op));
            }
            ByteBufferOutputStream out = new ByteBufferOutputStream(20);
            out.seek(SEEKS[i]);
            s.append(", size ").append(out.size()).append(", toString bytes ");
            s.append(count(out.toString(), "0x"));
            System.out.println(s);
        }
    }

    public void run() {
        try {
            values();
            views();
            outputs();
        } catch (IOException e) {
            System.out.println("unexpected " + e);
        }
        outside();
    }
}
