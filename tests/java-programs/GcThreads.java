// Three threads allocate at once, each keeping its own live arrays and
// holding monitors now and then while it allocates; a producer hands items
// through a bounded queue (wait/notifyAll) to two consumers that check them
// while holding, and sometimes waiting on, each item's monitor. All results
// are gathered after the joins, so the output does not depend on the order
// the threads ran in.
public class GcThreads implements Runnable {
    // Total allocation over all threads, counted in bytes of elements plus 8 per object.
    // The checksums follow from it: after a change the host JVM prints the new expected output.
    static final int ALLOCATION_MB = 120;
    static final int WORKERS = 3;
    static final int WORKER_SLOTS = 64;
    static final int QUEUE_CAPACITY = 8;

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

    static final class Link {
        final int value;
        final Link next;

        Link(int value, Link next) {
            this.value = value;
            this.next = next;
        }
    }

    // Held by the workers while they allocate.
    static final class Shared {
        int entries;
        long total;
    }

    static int[] pattern(int seed, int length) {
        int[] data = new int[length];
        for (int i = 0; i < length; i++) {
            data[i] = seed * 40503 + i;
        }
        return data;
    }

    static long sum(int[] data) {
        long s = data.length;
        for (int i = 0; i < data.length; i++) {
            s = s * 31 + data[i];
        }
        return s;
    }

    static final class Worker extends Thread {
        final int seed;
        final long budget;
        final Shared shared;
        final int[][] slots = new int[WORKER_SLOTS][];
        final int[] seeds = new int[WORKER_SLOTS];
        long halfway;
        long result;
        int mismatches;

        Worker(int seed, long budget, Shared shared) {
            this.seed = seed;
            this.budget = budget;
            this.shared = shared;
        }

        long liveSum() {
            long s = 0;
            for (int i = 0; i < WORKER_SLOTS; i++) {
                if (sum(slots[i]) != sum(pattern(seeds[i], slots[i].length))) {
                    mismatches++;
                }
                s = s * 17 + sum(slots[i]);
            }
            return s;
        }

        public void run() {
            Prng prng = new Prng(seed);
            long allocated = 0;
            for (int i = 0; i < WORKER_SLOTS; i++) {
                seeds[i] = seed + i;
                slots[i] = pattern(seeds[i], 64 + prng.next(8192));
                allocated += 8 + 4 * slots[i].length;
            }
            long garbage = 0;
            int round = 0;
            boolean pastHalf = false;
            while (allocated < budget) {
                int slot = prng.next(WORKER_SLOTS);
                if (sum(slots[slot]) != sum(pattern(seeds[slot], slots[slot].length))) {
                    mismatches++;
                }
                seeds[slot] = seed * 1000 + round;
                slots[slot] = pattern(seeds[slot], 64 + prng.next(8192));
                allocated += 2 * (8 + 4 * slots[slot].length);
                Link chain = null;
                for (int i = 0; i < 200; i++) {
                    chain = new Link(i, chain);
                }
                allocated += 200 * 16;
                for (Link l = chain; l != null; l = l.next) {
                    garbage += l.value;
                }
                if ((round & 7) == 0) {
                    // The shared monitor and one on a young array, which a
                    // collection may move.
                    synchronized (shared) {
                        synchronized (slots[slot]) {
                            int[] scratch = pattern(round, 256 + prng.next(4096));
                            allocated += 8 + 4 * scratch.length;
                            shared.entries++;
                            shared.total += sum(scratch) & 0xffff;
                        }
                    }
                }
                if (!pastHalf && allocated >= budget / 2) {
                    halfway = liveSum();
                    pastHalf = true;
                }
                round++;
            }
            result = liveSum() * 31 + garbage;
        }
    }

    static final class Item {
        final int serial;
        final int[] data;
        final String label;

        Item(int serial) {
            this.serial = serial;
            data = pattern(serial, 16 + serial % 4000);
            label = "item " + serial;
        }
    }

    // Items in arrival order; serial -1 ends a consumer.
    static final class Queue {
        private final Item[] items = new Item[QUEUE_CAPACITY];
        private int first;
        private int count;

        synchronized void put(Item item) throws InterruptedException {
            while (count == items.length) {
                wait();
            }
            items[(first + count) % items.length] = item;
            count++;
            notifyAll();
        }

        synchronized Item take() throws InterruptedException {
            while (count == 0) {
                wait();
            }
            Item item = items[first];
            items[first] = null;
            first = (first + 1) % items.length;
            count--;
            notifyAll();
            return item;
        }
    }

    static final class Consumer extends Thread {
        final Queue queue;
        long total;
        int taken;
        int bad;

        Consumer(Queue queue) {
            this.queue = queue;
        }

        public void run() {
            try {
                while (true) {
                    Item item = queue.take();
                    if (item.serial < 0) {
                        return;
                    }
                    // Garbage while the item and its monitor are held (a
                    // short wait now and then), so both outlive collections
                    // that may move the item.
                    int[] copy;
                    synchronized (item) {
                        copy = new int[item.data.length];
                        System.arraycopy(item.data, 0, copy, 0, copy.length);
                        if (item.serial % 16 == 0) {
                            item.wait(1);
                        }
                    }
                    long s = sum(copy);
                    if (s != sum(pattern(item.serial, 16 + item.serial % 4000))
                            || !item.label.equals("item " + item.serial)) {
                        bad++;
                    }
                    total += s;
                    taken++;
                }
            } catch (InterruptedException e) {
                bad++;
            }
        }
    }

    static final class Producer extends Thread {
        final Queue queue;
        final long budget;
        int produced;

        Producer(Queue queue, long budget) {
            this.queue = queue;
            this.budget = budget;
        }

        public void run() {
            long allocated = 0;
            try {
                while (allocated < budget) {
                    Item item = new Item(produced++);
                    // The item, its copy, the checks' patterns and the label.
                    allocated += 4 * (8 + 4 * item.data.length) + 64;
                    queue.put(item);
                }
                queue.put(new Item(-1));
                queue.put(new Item(-1));
            } catch (InterruptedException e) {
                produced = -1;
            }
        }
    }

    public void run() {
        long budget = (long) ALLOCATION_MB * 1024 * 1024 / (WORKERS + 1);
        Shared shared = new Shared();
        Worker[] workers = new Worker[WORKERS];
        for (int i = 0; i < WORKERS; i++) {
            workers[i] = new Worker(1000 + i, budget, shared);
        }
        Queue queue = new Queue();
        Producer producer = new Producer(queue, budget);
        Consumer[] consumers = { new Consumer(queue), new Consumer(queue) };
        for (int i = 0; i < WORKERS; i++) {
            workers[i].start();
        }
        consumers[0].start();
        consumers[1].start();
        producer.start();
        try {
            for (int i = 0; i < WORKERS; i++) {
                workers[i].join();
            }
            producer.join();
            consumers[0].join();
            consumers[1].join();
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
        for (int i = 0; i < WORKERS; i++) {
            System.out.println("worker " + i + " halfway " + workers[i].halfway + " result " + workers[i].result
                    + " mismatches " + workers[i].mismatches);
        }
        System.out.println("shared entries " + shared.entries + " total " + shared.total);
        long total = consumers[0].total + consumers[1].total;
        int taken = consumers[0].taken + consumers[1].taken;
        int bad = consumers[0].bad + consumers[1].bad;
        System.out.println("produced " + producer.produced + " consumed " + taken + " total " + total + " bad " + bad);
    }
}
