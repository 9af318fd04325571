// Compiled on the device into a saved code image, then installed from it
// again and again: statics start afresh, constants are interned, monitors
// and the suite's other class work.
public class CycleMain implements Runnable {
    static int runs;
    static final Object LOCK = new Object();

    public String toString() {
        StringBuffer b = new StringBuffer();
        synchronized (LOCK) {
            runs++;
        }
        String word = new StringBuffer("cyc").append("le").toString();
        b.append("runs ").append(runs).append(", interned ").append(word.intern() == "cycle");
        b.append(", ").append(new CycleHelper().describe(7));
        return b.toString();
    }

    public void run() {
        System.out.println(toString());
    }
}
