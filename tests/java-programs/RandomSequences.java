import java.util.Random;

// java.util.Random against the platform's sequences: every method for a few
// seeds, nextInt(n) for powers of two and for bounds that reject draws.
// Floats and doubles print as the exact integers they scale to.
public class RandomSequences implements Runnable {
    private static final long[] SEEDS = {0L, 42L, -1L, 1L << 47};
    private static final int[] BOUNDS = {1, 2, 16, 1 << 30, 3, 10, 1000, (1 << 30) + 1, 0x7fffffff};

    private static void sequence(long seed) {
        Random r = new Random(seed);
        StringBuffer line = new StringBuffer("seed ").append(seed).append(':');
        for (int i = 0; i < 3; i++) {
            line.append(' ').append(r.nextInt());
        }
        for (int i = 0; i < 2; i++) {
            line.append(' ').append(r.nextLong());
        }
        line.append(" f ").append((int) (r.nextFloat() * (1 << 24)));
        line.append(" d ").append((long) (r.nextDouble() * (double) (1L << 53)));
        System.out.println(line.toString());
        for (int b = 0; b < BOUNDS.length; b++) {
            StringBuffer bounded = new StringBuffer("  nextInt(").append(BOUNDS[b]).append("):");
            for (int i = 0; i < 6; i++) {
                bounded.append(' ').append(r.nextInt(BOUNDS[b]));
            }
            System.out.println(bounded.toString());
        }
    }

    private static void badBound(int n) {
        try {
            new Random(1).nextInt(n);
            System.out.println("nextInt(" + n + ") returned");
        } catch (IllegalArgumentException e) {
            System.out.println("nextInt(" + n + ") throws IllegalArgumentException");
        }
    }

    public void run() {
        for (int i = 0; i < SEEDS.length; i++) {
            sequence(SEEDS[i]);
        }

        // setSeed starts the sequence over, as a fresh generator would.
        Random a = new Random(99);
        a.nextLong();
        a.nextInt(100);
        a.setSeed(7);
        Random b = new Random(7);
        boolean same = true;
        for (int i = 0; i < 100; i++) {
            same &= a.nextInt() == b.nextInt();
        }
        System.out.println("setSeed(7) gives Random(7)'s sequence: " + same);

        badBound(0);
        badBound(-5);

        // nextFloat stays in [0, 1), nextDouble as well.
        Random c = new Random(12345);
        boolean inRange = true;
        for (int i = 0; i < 2000; i++) {
            float f = c.nextFloat();
            double d = c.nextDouble();
            inRange &= f >= 0.0f && f < 1.0f && d >= 0.0 && d < 1.0;
        }
        System.out.println("floats and doubles in [0, 1): " + inRange);
    }
}
