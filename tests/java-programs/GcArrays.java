// A table of live arrays of every element type, strings and string
// buffers, replaced one slot at a time among short-lived arrays. Each slot's
// checksum is recorded when it is filled and compared when it is replaced
// and at every checkpoint; the totals printed are those of the host JVM.
public class GcArrays implements Runnable {
    // Total allocation, counted in bytes of elements plus 8 per object.
    // The checksums follow from it: after a change the host JVM prints the new expected output.
    static final int ALLOCATION_MB = 120;
    static final int SLOTS = 400;
    static final int MAX_BYTES = 64 * 1024;
    static final int CHECKPOINTS = 4;
    static final int KINDS = 14;

    static final class Prng {
        int state;

        Prng(int seed) {
            state = seed;
        }

        int next(int bound) {
            state = state * 1103515245 + 12345;
            return ((state >>> 8) & 0x7fffff) % bound;
        }
    }

    final Object[] slots = new Object[SLOTS];
    final int[] kinds = new int[SLOTS];
    final long[] sums = new long[SLOTS];
    long allocated;
    int mismatches;

    // Builds an array of the given kind, about `bytes` long, whose elements
    // follow from the seed.
    Object make(int kind, int bytes, int seed) {
        allocated += 8 + bytes;
        switch (kind) {
        case 0: {
            boolean[] a = new boolean[bytes];
            for (int i = 0; i < a.length; i++) a[i] = ((seed + i) * 7 & 4) != 0;
            return a;
        }
        case 1: {
            byte[] a = new byte[bytes];
            for (int i = 0; i < a.length; i++) a[i] = (byte) (seed * 3 + i);
            return a;
        }
        case 2: {
            char[] a = new char[bytes / 2];
            for (int i = 0; i < a.length; i++) a[i] = (char) (seed + i * 977);
            return a;
        }
        case 3: {
            short[] a = new short[bytes / 2];
            for (int i = 0; i < a.length; i++) a[i] = (short) (seed - i * 131);
            return a;
        }
        case 4: {
            int[] a = new int[bytes / 4];
            for (int i = 0; i < a.length; i++) a[i] = seed * 65599 + i * 40503;
            return a;
        }
        case 5: {
            long[] a = new long[bytes / 8];
            for (int i = 0; i < a.length; i++) a[i] = ((long) seed << 33) + i * 0x100000001L;
            return a;
        }
        case 6: {
            float[] a = new float[bytes / 4];
            for (int i = 0; i < a.length; i++) a[i] = (seed % 1000 + i) * 0.25f;
            return a;
        }
        case 7: {
            double[] a = new double[bytes / 8];
            for (int i = 0; i < a.length; i++) a[i] = (seed % 100000 + i) * 0.125;
            return a;
        }
        case 8: {
            // Objects: boxed numbers and small arrays.
            Object[] a = new Object[bytes / 32];
            for (int i = 0; i < a.length; i++) {
                if ((i & 1) == 0) {
                    a[i] = new Integer(seed + i);
                } else {
                    a[i] = new int[] { seed, i };
                }
            }
            return a;
        }
        case 9: {
            String[] a = new String[bytes / 48];
            for (int i = 0; i < a.length; i++) a[i] = "s" + seed + "/" + i;
            return a;
        }
        case 10: {
            int rows = 1 + bytes / 512;
            int[][] a = new int[rows][31];
            for (int i = 0; i < rows; i++) {
                for (int j = 0; j < 31; j++) a[i][j] = seed + i * 31 + j;
            }
            return a;
        }
        case 11: {
            int planes = 1 + bytes / 1024;
            long[][][] a = new long[planes][3][4];
            for (int i = 0; i < planes; i++) {
                for (int j = 0; j < 3; j++) {
                    for (int k = 0; k < 4; k++) a[i][j][k] = seed + (long) i * 1000003 + j * 4 + k;
                }
            }
            return a;
        }
        case 12: {
            // Ragged rows of chars.
            int rows = 1 + bytes / 256;
            char[][] a = new char[rows][];
            for (int i = 0; i < rows; i++) {
                a[i] = new char[1 + ((seed + i) & 0x7fffffff) % 200];
                for (int j = 0; j < a[i].length; j++) a[i][j] = (char) ('a' + (i + j) % 26);
            }
            return a;
        }
        default: {
            StringBuffer buffer = new StringBuffer();
            int count = bytes / 16;
            for (int i = 0; i < count; i++) buffer.append(seed + i).append(' ');
            buffer.reverse();
            return buffer;
        }
        }
    }

    static long sum(int kind, Object o) {
        long s = 0;
        switch (kind) {
        case 0: {
            boolean[] a = (boolean[]) o;
            for (int i = 0; i < a.length; i++) s = s * 3 + (a[i] ? 1 : 2);
            return s + a.length;
        }
        case 1: {
            byte[] a = (byte[]) o;
            for (int i = 0; i < a.length; i++) s = s * 31 + a[i];
            return s + a.length;
        }
        case 2: {
            char[] a = (char[]) o;
            for (int i = 0; i < a.length; i++) s = s * 31 + a[i];
            return s + a.length;
        }
        case 3: {
            short[] a = (short[]) o;
            for (int i = 0; i < a.length; i++) s = s * 31 + a[i];
            return s + a.length;
        }
        case 4: {
            int[] a = (int[]) o;
            for (int i = 0; i < a.length; i++) s = s * 31 + a[i];
            return s + a.length;
        }
        case 5: {
            long[] a = (long[]) o;
            for (int i = 0; i < a.length; i++) s = s * 31 + a[i];
            return s + a.length;
        }
        case 6: {
            float[] a = (float[]) o;
            for (int i = 0; i < a.length; i++) s = s * 31 + (int) (a[i] * 4);
            return s + a.length;
        }
        case 7: {
            double[] a = (double[]) o;
            for (int i = 0; i < a.length; i++) s = s * 31 + (long) (a[i] * 8);
            return s + a.length;
        }
        case 8: {
            Object[] a = (Object[]) o;
            for (int i = 0; i < a.length; i++) {
                if ((i & 1) == 0) {
                    s = s * 31 + ((Integer) a[i]).intValue();
                } else {
                    int[] pair = (int[]) a[i];
                    s = s * 31 + pair[0] * 7 + pair[1];
                }
            }
            return s + a.length;
        }
        case 9: {
            String[] a = (String[]) o;
            for (int i = 0; i < a.length; i++) {
                for (int j = 0; j < a[i].length(); j++) s = s * 31 + a[i].charAt(j);
            }
            return s + a.length;
        }
        case 10: {
            int[][] a = (int[][]) o;
            for (int i = 0; i < a.length; i++) {
                for (int j = 0; j < a[i].length; j++) s = s * 31 + a[i][j];
            }
            return s + a.length;
        }
        case 11: {
            long[][][] a = (long[][][]) o;
            for (int i = 0; i < a.length; i++) {
                for (int j = 0; j < a[i].length; j++) {
                    for (int k = 0; k < a[i][j].length; k++) s = s * 31 + a[i][j][k];
                }
            }
            return s + a.length;
        }
        case 12: {
            char[][] a = (char[][]) o;
            for (int i = 0; i < a.length; i++) {
                s = s * 7 + new String(a[i]).hashCode();
            }
            return s + a.length;
        }
        default: {
            String text = o.toString();
            for (int i = 0; i < text.length(); i++) s = s * 31 + text.charAt(i);
            return s + text.length();
        }
        }
    }

    int sizeFor(Prng prng) {
        // Mostly small, now and then up to 64 KB.
        if (prng.next(4) == 0) {
            return 1024 + prng.next(MAX_BYTES - 1024);
        }
        return 16 + prng.next(2048);
    }

    void fill(int slot, Prng prng, int seed) {
        int kind = prng.next(KINDS);
        kinds[slot] = kind;
        slots[slot] = make(kind, sizeFor(prng), seed);
        sums[slot] = sum(kind, slots[slot]);
    }

    long verifyAll() {
        long total = 0;
        for (int i = 0; i < SLOTS; i++) {
            long s = sum(kinds[i], slots[i]);
            if (s != sums[i]) {
                mismatches++;
                System.out.println("slot " + i + " kind " + kinds[i] + " changed");
            }
            total = total * 17 + s;
        }
        return total;
    }

    public void run() {
        Prng prng = new Prng(77);
        for (int i = 0; i < SLOTS; i++) {
            fill(i, prng, i);
        }
        System.out.println("filled " + verifyAll());
        long limit = (long) ALLOCATION_MB * 1024 * 1024;
        long garbage = 0;
        int rounds = 0;
        int checkpoint = 1;
        while (allocated < limit) {
            int slot = prng.next(SLOTS);
            if (sum(kinds[slot], slots[slot]) != sums[slot]) {
                mismatches++;
                System.out.println("round " + rounds + ": slot " + slot + " kind " + kinds[slot] + " changed");
            }
            fill(slot, prng, rounds);
            for (int i = 0; i < 3; i++) {
                int kind = prng.next(KINDS);
                garbage = garbage * 3 + sum(kind, make(kind, sizeFor(prng), -rounds));
            }
            rounds++;
            if (allocated >= limit / CHECKPOINTS * checkpoint && checkpoint < CHECKPOINTS) {
                System.out.println("checkpoint " + checkpoint + ": " + verifyAll());
                checkpoint++;
            }
        }
        System.out.println("rounds " + rounds + " garbage " + garbage);
        System.out.println("slots " + verifyAll() + " mismatches " + mismatches);
    }
}
