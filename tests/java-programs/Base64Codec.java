import com.vylo.util.Base64;
import java.io.IOException;

// Base64 encodings of fixed and pseudo-random byte strings, their round
// trips, and the inputs decoding refuses.
public class Base64Codec implements Runnable {
    private static int seed = 12345;

    private static int next() {
        seed = seed * 1103515245 + 12345;
        return seed >>> 8;
    }

    private static byte[] ascii(String s) {
        byte[] b = new byte[s.length()];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) s.charAt(i);
        }
        return b;
    }

    private static String text(byte[] b) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < b.length; i++) {
            out.append((char) (b[i] & 0xff));
        }
        return out.toString();
    }

    private static boolean same(byte[] a, int offset, byte[] b, int length) {
        if (b.length != length) {
            return false;
        }
        for (int i = 0; i < length; i++) {
            if (a[offset + i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    private static final String[] BAD = {"YWI", "YW*j", "YWJjZ", "=WJj", "Y=Jj", "YWJ\u00e9", "YWJ\u0100",
        "YW J", "YWJj\n"};

    private static final String[] GOOD = {"YWJj", "YWI=", "YQ==", "", "/+/+", "AAAA"};

    public void run() {
        System.out.println("abc " + Base64.encode(ascii("abc"), 0, 3) + ", ab " + Base64.encode(ascii("ab"), 0, 2)
                + ", a " + Base64.encode(ascii("a"), 0, 1) + ", empty [" + Base64.encode(ascii("abc"), 1, 0) + "]"
                + ", range bcd of abcde " + Base64.encode(ascii("abcde"), 1, 3));
        for (int i = 0; i < GOOD.length; i++) {
            try {
                byte[] b = Base64.decode(GOOD[i]);
                System.out.println("decode [" + GOOD[i] + "] " + b.length + " bytes: " + Base64.encode(b, 0, b.length));
            } catch (IOException e) {
                System.out.println("decode [" + GOOD[i] + "] " + e.getMessage());
            }
        }
        try {
            System.out.println("decodeChars of [xxYWJjxx] from 2, 4: " + text(Base64.decodeChars("xxYWJjxx", 2, 4)));
        } catch (IOException e) {
            System.out.println("decodeChars " + e.getMessage());
        }
        for (int i = 0; i < BAD.length; i++) {
            try {
                Base64.decode(BAD[i]);
                System.out.println("bad input " + i + ": decoded");
            } catch (IOException e) {
                System.out.println("bad input " + i + ": " + e.getMessage());
            }
        }
        // Random byte strings of every length up to 64, at an offset in a
        // larger buffer; the encodings are summed into one hash.
        byte[] buffer = new byte[80];
        int hash = 0;
        int roundTrips = 0;
        for (int round = 0; round < 400; round++) {
            for (int i = 0; i < buffer.length; i++) {
                buffer[i] = (byte) next();
            }
            int length = round % 65;
            int offset = next() % 16;
            String encoded = Base64.encode(buffer, offset, length);
            if (round >= 60 && round < 64) {
                System.out.println("random " + length + " bytes: " + encoded);
            }
            hash = hash * 31 + encoded.hashCode();
            try {
                if (same(buffer, offset, Base64.decode(encoded), length)) {
                    roundTrips++;
                }
            } catch (IOException e) {
                System.out.println("round trip of " + encoded + ": " + e.getMessage());
            }
        }
        System.out.println("400 random encodings hash " + hash + ", round trips " + roundTrips);
    }
}
