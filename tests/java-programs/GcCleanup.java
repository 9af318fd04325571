import com.vylo.vm.Cleanup;

// Objects of a Cleanup class are finalized once each when they become
// unreachable, the kept ones not before shutdown; a finalize that throws
// leaves the collection and the program going. The stack is scanned
// conservatively, so a stray word may keep a dropped object or two: their
// count is held against a threshold, never printed.
public class GcCleanup implements Runnable {
    static final int DROPPED = 200;
    static final int KEPT = 10;
    static final int TOTAL = DROPPED + KEPT;
    static final int MIN_FINALIZED = 195;
    static final int THROWERS = 20;
    static final int MIN_THROWERS = 19;

    static final Object lock = new Object();
    static int finalized;
    static int finalizedTwice;
    static int keptFinalized;
    static int throwerCalls;
    static Tracked[] kept;

    static final class Tracked implements Cleanup {
        final int serial;
        final boolean isKept;
        final int[] data;
        int calls;

        Tracked(int serial, boolean isKept) {
            this.serial = serial;
            this.isKept = isKept;
            data = new int[8 + serial % 64];
            data[data.length - 1] = serial;
        }

        public void finalize() {
            synchronized (lock) {
                calls++;
                if (calls > 1) {
                    finalizedTwice++;
                    System.out.println("finalized twice: " + serial);
                }
                if (data[data.length - 1] != serial) {
                    System.out.println("finalized with damaged data: " + serial);
                }
                if (isKept) {
                    keptFinalized++;
                }
                finalized++;
                // At shutdown, once the kept ones are finalized too.
                if (finalized == TOTAL) {
                    System.out.println("all " + TOTAL + " finalized");
                }
            }
        }
    }

    static final class Thrower implements Cleanup {
        public void finalize() {
            synchronized (lock) {
                throwerCalls++;
            }
            throw new RuntimeException("thrown by finalize");
        }
    }

    static int count(int which) {
        synchronized (lock) {
            switch (which) {
            case 0:
                return finalized;
            case 1:
                return throwerCalls;
            case 2:
                return finalizedTwice;
            default:
                return keptFinalized;
            }
        }
    }

    // The dropped objects, throwers among them, live only in this frame.
    static void makeDropped() {
        Object last = null;
        for (int i = 0; i < DROPPED; i++) {
            last = new Tracked(i, false);
            if (i % (DROPPED / THROWERS) == 0) {
                last = new Thrower();
            }
        }
        System.out.println("made " + DROPPED + " and " + THROWERS + " throwers, last one set: " + (last != null));
    }

    // Overwrites stack words the earlier calls left behind.
    static int scrubStack(int depth) {
        int[] words = new int[8];
        if (depth == 0) {
            return words.length;
        }
        return scrubStack(depth - 1) + words[depth & 7];
    }

    // Collects until the dropped ones are finalized, for a VM that
    // finalizes on another thread; one round where it finalizes at once.
    static void collect() {
        for (int round = 0; round < 50; round++) {
            scrubStack(20);
            System.gc();
            if (count(0) >= MIN_FINALIZED && count(1) >= MIN_THROWERS) {
                return;
            }
            try {
                Thread.sleep(20);
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    public void run() {
        kept = new Tracked[KEPT];
        for (int i = 0; i < KEPT; i++) {
            kept[i] = new Tracked(DROPPED + i, true);
        }
        makeDropped();
        collect();
        System.out.println("finalized all dropped: " + (count(0) >= MIN_FINALIZED));
        System.out.println("throwers finalized: " + (count(1) >= MIN_THROWERS));
        System.out.println("kept not finalized: " + (count(3) == 0));

        // Memory of the finalized objects gets reused, then collected again.
        long sum = 0;
        for (int i = 0; i < 200; i++) {
            int[] filler = new int[2048 + i];
            filler[i] = i;
            sum += filler[i] + filler.length;
        }
        System.out.println("allocated after finalization: " + sum);
        collect();
        System.gc();
        System.out.println("finalized twice: " + (count(2) == 0 ? "none" : "some"));
        System.out.println("kept still not finalized: " + (count(3) == 0));
        int intact = 0;
        for (int i = 0; i < KEPT; i++) {
            if (kept[i].calls == 0 && kept[i].data[kept[i].data.length - 1] == DROPPED + i) {
                intact++;
            }
        }
        System.out.println("kept intact: " + intact);
    }
}
