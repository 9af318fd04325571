// Ints appended to a StringBuffer with every room from none to more than any
// int's text takes, so the text is written in place, fits exactly, or
// grows the buffer; the same ints through Integer.toString and
// String.valueOf. Length, capacity and text of each.
public class DecimalAppends implements Runnable {
    static final int[] INTS = {0, 7, -7, 9, 10, -10, 99, 100, -100, 999999999, 1000000000, -1000000000,
                               Integer.MAX_VALUE, Integer.MIN_VALUE, Integer.MIN_VALUE + 1, 65535, -65536};

    public void run() {
        for (int k = 0; k < INTS.length; k++) {
            int v = INTS[k];
            StringBuffer line = new StringBuffer();
            line.append(Integer.toString(v)).append(' ').append(String.valueOf(v).length());
            for (int fill = 0; fill <= 12; fill++) {
                StringBuffer b = new StringBuffer(12);
                for (int j = 0; j < fill; j++) {
                    b.append('.');
                }
                b.append(v);
                line.append(' ').append(b.length()).append('/').append(b.capacity());
                if (!b.toString().substring(fill).equals(Integer.toString(v))) {
                    line.append('!');
                }
            }
            System.out.println(line.toString());
        }
    }

    public static void main(String[] args) {
        new DecimalAppends().run();
    }
}
