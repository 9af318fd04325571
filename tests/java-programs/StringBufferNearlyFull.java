// A buffer that outgrows its capacity when the heap holds the exact need but
// not the doubled capacity: the growth falls back to the exact need.
public class StringBufferNearlyFull implements Runnable {
    static final int CHARS = 1500000;  // 3 MB; doubled it would not fit beside the old array

    public void run() {
        StringBuffer b = new StringBuffer(CHARS);
        b.setLength(CHARS);
        b.setCharAt(CHARS - 1, 'z');
        b.append('!');
        System.out.println("grown " + (b.capacity() - CHARS) + " " + b.length() + " " + b.charAt(CHARS - 1)
                + b.charAt(CHARS));
    }
}
