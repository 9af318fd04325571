// Loops over arrays held in a static and an instance field while another
// thread keeps replacing them, long and short, at every switch: each pass
// reads only within the array its guard measured, so every element read is
// one written as 1 (a read past a replaced array's end would see other
// words, or fault).
public class FieldArrayLoops implements Runnable {
    static int[] shared = filled(1000);
    int[] own = filled(1000);
    static volatile int swaps;
    static volatile boolean done;

    static int[] filled(int n) {
        int[] a = new int[n];
        for (int i = 0; i < n; i++) {
            a[i] = 1;
        }
        return a;
    }

    public void run() {
        Thread swapper = new Thread() {
            public void run() {
                while (!done) {
                    int n = swaps % 2 == 0 ? 1 : 1000;
                    shared = filled(n);
                    own = filled(n);
                    swaps++;
                    Thread.yield();
                }
            }
        };
        swapper.start();
        int others = 0, passes = 0;
        while (swaps < 12) {
            for (int i = 0; i < shared.length; i++) {
                if (shared[i] != 1) others++;
            }
            for (int i = 0; i < own.length; i++) {
                if (own[i] != 1) others++;
            }
            passes++;
        }
        done = true;
        System.out.println("the arrays were replaced while the loops ran: " + (swaps >= 12 && passes > 0));
        System.out.println("elements read that were not written: " + others);
    }
}
