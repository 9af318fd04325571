// Texts copied and hashed at the call when short, by the natives when long:
// literals, ROM strings, substrings, a buffer's own shared array, empty
// texts and the lengths around the in-place limits, over generated inputs;
// decimal texts of the powers of ten and their neighbours, with and without
// room for any int's text left in the buffer.
// The expected output is the host JVM's.
public class ShortTextCopies implements Runnable {
    static final String LETTERS = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    public void run() {
        int seed = 12345;
        for (int round = 0; round < 8; round++) {
            int h = 0;
            String last = "";
            for (int k = 0; k < 40; k++) {
                seed = seed * 1103515245 + 12345;
                last = built(seed >> 8);
                h = h * 31 + last.hashCode() + last.length();
            }
            System.out.println("round " + round + " " + h + " " + last);
        }
        for (int n = 0; n <= 40; n++) {
            String piece = LETTERS.substring(n % 7, n % 7 + n);
            StringBuffer sb = new StringBuffer("<").append(piece).append('>');
            System.out.println(n + " " + piece.hashCode() + " " + sb.toString().hashCode() + " " + sb);
        }
        int[] edges = {0, Integer.MIN_VALUE, Integer.MAX_VALUE, Integer.MIN_VALUE + 1};
        StringBuffer texts = new StringBuffer();
        for (int k = 0; k < edges.length; k++) texts.append(edges[k]).append(' ');
        for (int p = 1; p > 0 && p <= 1000000000; p *= 10) {
            texts.append(p - 1).append(p).append(p + 1).append(-p).append(1 - p).append(' ');
            if (p == 1000000000) break;
        }
        System.out.println(texts);
        for (int room = 0; room <= 13; room++) {
            StringBuffer tight = new StringBuffer(room + 2);
            tight.append("xy").append(-1234567890).append(room);
            System.out.println(room + " " + tight + " " + Integer.toString(-room * 1111111) + " " + String.valueOf(room * 98765));
        }
        int digits = 0;
        StringBuffer many = new StringBuffer(16);
        for (int k = 0; k < 2000; k++) {
            seed = seed * 1103515245 + 12345;
            int value = seed >> (k & 31);
            many.setLength(k & 3);
            many.append(value);
            digits = digits * 31 + many.toString().hashCode() + Integer.toString(value).length();
        }
        System.out.println("digits " + digits);
        StringBuffer own = new StringBuffer(64);
        own.append("ab").append(7);
        own.append(own.toString()).append(own.toString());
        StringBuffer longOwn = new StringBuffer(64);
        longOwn.append("abcdefghijk");
        longOwn.append(longOwn.toString());
        System.out.println("own " + own + " " + own.toString().hashCode() + " " + longOwn + " "
                + longOwn.toString().hashCode());
        System.out.println("rom " + "".hashCode() + " " + String.valueOf(true).hashCode() + " "
                + new StringBuffer().append(false).append((Object) null).append(true));
    }

    static String built(int x) {
        int n = (x & 0x7fffffff) % 30;
        String piece = LETTERS.substring(n, n + (x & 15));
        StringBuffer sb = new StringBuffer(piece);
        sb.append("").append(x).append(piece).append(x < 0).append((Object) null).append(';');
        String text = sb.toString();
        sb.append(text).append(text.substring(1, 2 + (x & 15)));
        return sb.toString();
    }
}
