// A long product whose high word the translator keeps in ip (every lower
// register holds something) right before StringBuffer.toString is made in
// place: its null test of the buffer must leave ip alone.
public class ProductAcrossToString implements Runnable {
    static long mix(int x) {
        double[] d = new double[8];
        char[] c = new char[8];
        byte[] b = new byte[8];
        short[] s = new short[8];
        for (int i = 0; i < 8; i++) {
            d[i] = i * -0.5;
            c[i] = (char) (i * 4099);
            b[i] = (byte) (i * 37);
            s[i] = (short) (i * 9001);
        }
        StringBuffer sb = new StringBuffer();
        sb.append(x);
        String str = "";
        long h = 81985529216486895L + x;
        try {
            if (str.length() > 100) str = str.substring(50);
            h = h * 31 + (sb.toString().hashCode() + str.hashCode());
        } catch (RuntimeException e) {
            h = -1;
        }
        return h + (long) d[x & 7] + c[x & 7] + b[x & 7] + s[x & 7];
    }

    public void run() {
        for (int x = 0; x < 3; x++) {
            System.out.println(x + ": " + mix(x));
        }
    }
}
