// About 6 MB of the 8 MB heap in small arrays, every other one dropped:
// half of it is free again, but only in holes of 32-128 bytes. A 2 MB
// array then fits only once the live arrays slide together. The kept
// arrays must come through with their contents. (2 MB is more than the
// free space at the top, and less than either side of the heap should a
// stray stack word fix one small array in place.)
public class GcFragmentation implements Runnable {
    // Bytes of small arrays as the heap holds them: 16 bytes of header and
    // the elements, rounded up to 32.
    static final int FILL_BYTES = 6 * 1024 * 1024;
    static final int BIG_INTS = 512 * 1024;
    static final int MAX_ARRAYS = FILL_BYTES / 64;

    Object[] arrays;
    int filled;
    // Kept in a field: a local's words on the stack could pass for a pointer.
    long keptBefore;

    static long checksum(byte[] a) {
        long s = a.length;
        for (int i = 0; i < a.length; i++) {
            s = s * 31 + a[i];
        }
        return s;
    }

    void fill() {
        arrays = new Object[MAX_ARRAYS];
        int bytes = 0;
        int state = 12345;
        while (bytes < FILL_BYTES && filled < MAX_ARRAYS) {
            state = state * 1103515245 + 12345;
            int length = 16 + ((state >>> 16) & 0x7fff) % 97;
            byte[] a = new byte[length];
            for (int i = 0; i < length; i++) {
                a[i] = (byte) (filled * 7 + i);
            }
            arrays[filled++] = a;
            bytes += (16 + length + 31) & ~31;
        }
    }

    long dropEveryOther() {
        long kept = 0;
        for (int i = 0; i < filled; i++) {
            if ((i & 1) == 1) {
                arrays[i] = null;
            } else {
                kept = kept * 3 + checksum((byte[]) arrays[i]);
            }
        }
        return kept;
    }

    long keptChecksum() {
        long kept = 0;
        int damaged = 0;
        for (int i = 0; i < filled; i += 2) {
            byte[] a = (byte[]) arrays[i];
            for (int j = 0; j < a.length; j++) {
                if (a[j] != (byte) (i * 7 + j)) {
                    damaged++;
                    break;
                }
            }
            kept = kept * 3 + checksum(a);
        }
        if (damaged != 0) {
            System.out.println("damaged kept arrays: " + damaged);
        }
        return kept;
    }

    public void run() {
        fill();
        System.out.println("small arrays: " + filled);
        keptBefore = dropEveryOther();
        int[] big = new int[BIG_INTS];
        for (int i = 0; i < big.length; i++) {
            big[i] = i * 3;
        }
        long bigSum = 0;
        for (int i = 0; i < big.length; i++) {
            bigSum += big[i];
        }
        System.out.println("big array: " + big.length + " ints, sum " + bigSum);
        System.out.println("kept arrays unchanged: " + (keptChecksum() == keptBefore));
        System.out.println("kept checksum " + keptBefore);
    }
}
