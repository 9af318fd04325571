// Throwables made at the same place share the frames they record, and
// each still prints its own: made twice in a loop, deeper, back at the
// first place, and by a trap, the collector running in between.
public class SharedTraces implements Runnable {
    static Throwable make(int depth) {
        if (depth == 0) {
            return new Exception("made");
        }
        return make(depth - 1);
    }

    static void store(int[] a) {
        a[0] = 1;
    }

    public void run() {
        Throwable[] made = new Throwable[6];
        for (int i = 0; i < 2; i++) {
            made[i] = make(0);
        }
        made[2] = make(2);
        for (int i = 0; i < 1000; i++) {
            Object garbage = new int[16];
        }
        System.gc();
        made[3] = make(0);
        for (int i = 4; i < 6; i++) {
            try {
                store(null);
            } catch (NullPointerException e) {
                made[i] = e;
            }
        }
        for (int i = 0; i < made.length; i++) {
            made[i].printStackTrace();
        }
    }
}
