// Collections with 1, 4 and 7 MB live: for each size, a live list of that
// many bytes and a fixed amount of short-lived garbage around it. A line
// "live N MB" starts each phase, so bench/gc.sh can sort the collections the
// runtime logs by the live size they ran with. Sizes are counted as the heap
// holds objects: 8 bytes of header (16 for arrays) and the fields or
// elements, rounded up to 32.
public class GcPauses implements Runnable {
    static final int[] LIVE_MB = { 1, 4, 7 };
    // Garbage per phase.
    static final int CHURN_MB = 64;

    static final class Node {
        Node next;
        int[] data;
    }

    Node live;

    void build(int bytes, int seed) {
        int count = 0;
        int state = seed;
        while (count < bytes) {
            state = state * 1103515245 + 12345;
            Node node = new Node();
            node.data = new int[16 + ((state >>> 16) & 0x7fff) % 241];
            node.data[0] = seed;
            node.data[node.data.length - 1] = count;
            node.next = live;
            live = node;
            count += 32 + ((16 + 4 * node.data.length + 31) & ~31);
        }
    }

    long liveSum() {
        long sum = 0;
        for (Node node = live; node != null; node = node.next) {
            sum = sum * 31 + node.data[0] + node.data[node.data.length - 1] + node.data.length;
        }
        return sum;
    }

    // Unlinks every node, so a stale word on the stack keeps one at most.
    void drop() {
        Node node = live;
        live = null;
        while (node != null) {
            Node next = node.next;
            node.next = null;
            node = next;
        }
    }

    static long churn(int bytes, int seed) {
        long sum = 0;
        int count = 0;
        int state = seed;
        while (count < bytes) {
            state = state * 1103515245 + 12345;
            int pick = (state >>> 16) & 0x7fff;
            int length = pick % 8 == 0 ? 256 + pick % 768 : 2 + pick % 30;
            int[] garbage = new int[length];
            garbage[length - 1] = pick;
            sum += garbage[length - 1];
            count += (16 + 4 * length + 31) & ~31;
        }
        return sum;
    }

    public void run() {
        for (int i = 0; i < LIVE_MB.length; i++) {
            System.out.println("live " + LIVE_MB[i] + " MB");
            build(LIVE_MB[i] * 1024 * 1024, i + 1);
            long before = liveSum();
            long garbage = churn(CHURN_MB * 1024 * 1024, i + 7);
            System.out.println("garbage " + garbage + ", live list unchanged: " + (liveSum() == before));
            // A collection with the whole live list in place.
            System.gc();
            drop();
        }
        System.out.println("done");
    }
}
