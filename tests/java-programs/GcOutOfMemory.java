// Twice over: 64 KB arrays kept on a list until the heap is full and
// OutOfMemoryError comes; the program catches it, drops the list, and
// allocates and uses 2 MB more.
public class GcOutOfMemory implements Runnable {
    static final int CHUNK = 64 * 1024;
    static final int AFTER_CHUNKS = 32;
    // More than an 8 MB heap holds.
    static final int MAX_CHUNKS = 1024;

    static final class Cell {
        final byte[] chunk;
        Cell next;

        Cell(byte[] chunk, Cell next) {
            this.chunk = chunk;
            this.next = next;
        }
    }

    Cell list;

    // Unlinks every cell, so a stale word on the stack keeps one chunk at most.
    void dropList() {
        Cell cell = list;
        list = null;
        while (cell != null) {
            Cell next = cell.next;
            cell.next = null;
            cell = next;
        }
    }

    // Answers how many chunks were held when the heap ran out.
    int fillUntilFull(int pass) {
        int count = 0;
        try {
            while (count < MAX_CHUNKS) {
                byte[] chunk = new byte[CHUNK];
                chunk[0] = (byte) pass;
                chunk[CHUNK - 1] = (byte) count;
                list = new Cell(chunk, list);
                count++;
            }
            System.out.println("no OutOfMemoryError");
        } catch (OutOfMemoryError e) {
            dropList();
            System.out.println("pass " + pass + ": caught OutOfMemoryError");
        }
        return count;
    }

    static long useMore(int pass) {
        byte[][] chunks = new byte[AFTER_CHUNKS][];
        for (int i = 0; i < AFTER_CHUNKS; i++) {
            chunks[i] = new byte[CHUNK];
            for (int j = 0; j < CHUNK; j += 256) {
                chunks[i][j] = (byte) ((i * 31 + j / 256) * (j / 256 + pass));
            }
        }
        long sum = 0;
        for (int i = 0; i < AFTER_CHUNKS; i++) {
            for (int j = 0; j < CHUNK; j += 256) {
                sum += chunks[i][j];
            }
        }
        return sum;
    }

    public void run() {
        for (int pass = 1; pass <= 2; pass++) {
            int count = fillUntilFull(pass);
            // An 8 MB heap holds fewer than 128 of them, and surely more than 96.
            System.out.println("chunks held: between 96 and 127: " + (count >= 96 && count < 128));
            System.out.println("2 MB more, sum " + useMore(pass));
            System.out.println("pass " + pass + " goes on");
        }
    }
}
