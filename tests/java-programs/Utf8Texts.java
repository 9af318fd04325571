import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.UnsupportedEncodingException;

// UTF-8 through String and through a reader and writer pair: fixed texts
// shown byte by byte, then pseudo-random valid texts (supplementary
// characters included) as digests, written in chunks that split surrogate
// pairs and read back in chunks of every small size.
public class Utf8Texts implements Runnable {
    private static int seed = 2718281;

    private static int next(int bound) {
        seed = seed * 1103515245 + 12345;
        return (seed >>> 8) % bound;
    }

    // Bytes kept in an array that grows.
    static final class Collector extends OutputStream {
        byte[] bytes = new byte[16];
        int count;

        public void write(int b) {
            if (count == bytes.length) {
                byte[] larger = new byte[2 * count];
                System.arraycopy(bytes, 0, larger, 0, count);
                bytes = larger;
            }
            bytes[count++] = (byte) b;
        }

        byte[] toArray() {
            byte[] b = new byte[count];
            System.arraycopy(bytes, 0, b, 0, count);
            return b;
        }
    }

    // Hands out at most step bytes per read.
    static final class Source extends InputStream {
        private final byte[] bytes;
        private final int step;
        private int pos;

        Source(byte[] bytes, int step) {
            this.bytes = bytes;
            this.step = step;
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
    }

    private static final String[] FIXED = {"", "A", "\u0000", "\u007f", "\u0080", "\u00e9", "\u07ff", "\u0800",
        "\u20ac", "\uffff", "\ud800\udc00", "\ud83d\ude00", "\udbff\udfff", "a\u00e9\u20ac\ud83d\ude00z"};

    public void run() {
        try {
            for (int i = 0; i < FIXED.length; i++) {
                byte[] b = FIXED[i].getBytes("UTF-8");
                String back = new String(b, "UTF-8");
                System.out.println(chars(FIXED[i]) + " -> " + hex(b, b.length) + (back.equals(FIXED[i]) ? "" : " differs"));
            }
            int sum = 0;
            for (int t = 0; t < 120; t++) {
                String s = randomText(next(40));
                byte[] b = s.getBytes("UTF-8");
                byte[] streamed = throughWriter(s, 1 + next(5));
                String back = new String(b, "UTF-8");
                String read = throughReader(b, 1 + next(7), 1 + next(9));
                if (!same(b, streamed) || !back.equals(s) || !read.equals(s)) {
                    System.out.println("text " + t + " " + chars(s) + " bytes " + hex(b, b.length) + " writer "
                            + hex(streamed, streamed.length) + " decoded " + chars(back) + " reader " + chars(read));
                }
                sum = sum * 31 + digest(b);
                if (t % 40 == 39) {
                    System.out.println("texts to " + t + ": digest " + Integer.toHexString(sum));
                }
            }
            String text = randomText(900);
            byte[] b = text.getBytes("UTF-8");
            byte[] streamed = throughWriter(text, text.length());
            System.out.println("900 chars: " + b.length + " bytes, digest " + Integer.toHexString(digest(b)) + ", writer "
                    + same(b, streamed) + ", reader " + throughReader(b, 5000, 700).equals(text) + " "
                    + throughReader(b, 3, 1000).equals(text) + ", decoded " + new String(b, "UTF-8").equals(text));
            byte[] all = new byte[128];
            for (int i = 0; i < all.length; i++) {
                all[i] = (byte) i;
            }
            System.out.println("ascii digest " + Integer.toHexString(digest(new String(all, "UTF-8").getBytes("UTF-8"))));
        } catch (IOException e) {
            System.out.println("failed: " + e);
        }
    }

    // Every kind of char: ASCII, two and three bytes, and surrogate pairs.
    private static String randomText(int length) {
        StringBuffer b = new StringBuffer();
        while (b.length() < length) {
            switch (next(5)) {
                case 0: b.append((char) (0x20 + next(0x5f))); break;
                case 1: b.append((char) (0x80 + next(0x780))); break;
                case 2: b.append((char) (0x800 + next(0xd000))); break;
                case 3: b.append((char) (0xe000 + next(0x2000))); break;
                default:
                    int cp = 0x10000 + next(0x100000);
                    b.append((char) (0xd800 + ((cp - 0x10000) >> 10))).append((char) (0xdc00 + (cp & 0x3ff)));
            }
        }
        return b.toString();
    }

    // The text written in chunks of step chars, some ending between the
    // chars of a pair.
    private static byte[] throughWriter(String s, int step) throws IOException {
        Collector c = new Collector();
        OutputStreamWriter w = new OutputStreamWriter(c, "UTF-8");
        for (int i = 0; i < s.length(); i += step) {
            int n = Math.min(step, s.length() - i);
            if (n == 1) {
                w.write(s.charAt(i));
            } else if ((i & 1) == 0) {
                w.write(s, i, n);
            } else {
                w.write(s.substring(i, i + n).toCharArray());
            }
        }
        w.close();
        return c.toArray();
    }

    private static String throughReader(byte[] b, int bytesPerRead, int charsPerRead) throws IOException {
        InputStreamReader r = new InputStreamReader(new Source(b, bytesPerRead), "UTF-8");
        StringBuffer out = new StringBuffer();
        char[] cbuf = new char[charsPerRead + 2];
        while (true) {
            if (charsPerRead == 1) {
                int c = r.read();
                if (c < 0) {
                    break;
                }
                out.append((char) c);
                continue;
            }
            int n = r.read(cbuf, 2, charsPerRead);
            if (n < 0) {
                break;
            }
            out.append(cbuf, 2, n);
        }
        r.close();
        return out.toString();
    }

    private static int digest(byte[] b) {
        int h = 0x811c9dc5;
        for (int i = 0; i < b.length; i++) {
            h = (h ^ (b[i] & 0xff)) * 0x01000193;
        }
        return h;
    }

    private static boolean same(byte[] a, byte[] b) {
        if (a.length != b.length) {
            return false;
        }
        for (int i = 0; i < a.length; i++) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    static String hex(byte[] b, int n) {
        StringBuffer out = new StringBuffer("<");
        for (int i = 0; i < n; i++) {
            out.append(i > 0 ? " " : "").append(Integer.toHexString((b[i] & 0xff) + 0x100).substring(1));
        }
        return out.append('>').toString();
    }

    static String chars(String s) {
        StringBuffer out = new StringBuffer("[");
        for (int i = 0; i < s.length(); i++) {
            out.append(i > 0 ? " " : "").append(Integer.toHexString(s.charAt(i) + 0x10000).substring(1));
        }
        return out.append(']').toString();
    }
}
