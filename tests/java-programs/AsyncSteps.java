import com.vylo.vm.AsyncNative;

// The Java side of asynchronous natives without a native: every wrapper loop
// runs its body once, also after a call abandoned by an exception, on several
// threads at once, with garbage made between the steps.
public class AsyncSteps implements Runnable {
    static int calls(int garbage) {
        int calls = 0;
        while (AsyncNative.step()) {
            calls++;
            Object[] waste = new Object[garbage];
            for (int i = 0; i < garbage; i++) waste[i] = new int[i];
        }
        return calls;
    }

    static String abandoned() {
        try {
            while (AsyncNative.step()) {
                throw new IllegalStateException("pending");
            }
            return "no call";
        } catch (IllegalStateException e) {
            return "abandoned, then " + calls(1) + " call";
        }
    }

    public void run() {
        System.out.println("scratch " + AsyncNative.scratchSize);
        System.out.println("calls " + calls(3));
        System.out.println(abandoned());
        final int[] totals = new int[3];
        Thread[] threads = new Thread[3];
        for (int t = 0; t < threads.length; t++) {
            final int slot = t;
            threads[t] = new Thread() {
                public void run() {
                    for (int i = 0; i < 20; i++) {
                        totals[slot] += calls(slot + 1);
                        Thread.yield();
                    }
                }
            };
            threads[t].start();
        }
        for (int t = 0; t < threads.length; t++) {
            try {
                threads[t].join();
            } catch (InterruptedException e) {
                System.out.println("interrupted");
            }
        }
        System.out.println("threads " + totals[0] + " " + totals[1] + " " + totals[2]);
    }
}
