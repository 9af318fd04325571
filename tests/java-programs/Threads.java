// Two threads through a bounded buffer guarded by wait/notify, join, and
// the reported priorities. Only results are printed, never an
// interleaving: the slice may switch threads anywhere.
public class Threads implements Runnable {
    static final int ITEMS = 500;

    // Four slots; put waits while full, take while empty.
    static class Buffer {
        private final int[] slots = new int[4];
        private int head;
        private int count;

        synchronized void put(int value) throws InterruptedException {
            while (count == slots.length) {
                wait();
            }
            slots[(head + count) % slots.length] = value;
            count++;
            notifyAll();
        }

        synchronized int take() throws InterruptedException {
            while (count == 0) {
                wait();
            }
            int value = slots[head];
            head = (head + 1) % slots.length;
            count--;
            notifyAll();
            return value;
        }
    }

    static class Producer extends Thread {
        private final Buffer buffer;

        Producer(Buffer buffer) {
            super("producer");
            this.buffer = buffer;
        }

        public void run() {
            try {
                for (int i = 1; i <= ITEMS; i++) {
                    buffer.put(i);
                }
                buffer.put(-1);
            } catch (InterruptedException e) {
                System.out.println("producer interrupted");
            }
        }
    }

    static class Consumer extends Thread {
        private final Buffer buffer;
        long checksum;
        int received;
        boolean inOrder = true;

        Consumer(Buffer buffer) {
            super("consumer");
            this.buffer = buffer;
        }

        public void run() {
            try {
                for (int value = buffer.take(); value != -1; value = buffer.take()) {
                    received++;
                    if (value != received) {
                        inOrder = false;
                    }
                    checksum = checksum * 31 + value;
                }
            } catch (InterruptedException e) {
                System.out.println("consumer interrupted");
            }
        }
    }

    public void run() {
        producerConsumer();
        joins();
        exclusion();
        startTakesTheThreadsLock();
        priorities();
        unstartedThreadsTakeNoSlot();
        // Never started: it must not keep the run alive.
        new Thread("idle");
        System.out.println("done");
    }

    // Only started threads hold slots of the 64-slot thread table: a
    // hundred thread objects kept and never started leave room for more.
    private static void unstartedThreadsTakeNoSlot() {
        Thread[] idle = new Thread[100];
        for (int i = 0; i < idle.length; i++) {
            idle[i] = new Thread();
        }
        final int[] ran = new int[1];
        Thread[] started = new Thread[8];
        for (int i = 0; i < started.length; i++) {
            started[i] = new Thread() {
                public void run() {
                    synchronized (ran) {
                        ran[0]++;
                    }
                }
            };
            started[i].start();
        }
        for (int i = 0; i < started.length; i++) {
            try {
                started[i].join();
            } catch (InterruptedException e) {
                System.out.println("interrupted");
            }
        }
        System.out.println("after 100 unstarted threads, started and ran: " + ran[0] + ", first idle alive "
                + idle[0].isAlive());
    }

    private static void producerConsumer() {
        Buffer buffer = new Buffer();
        Consumer consumer = new Consumer(buffer);
        Producer producer = new Producer(buffer);
        consumer.start();
        producer.start();
        try {
            producer.join();
            consumer.join();
        } catch (InterruptedException e) {
            System.out.println("join interrupted");
        }
        System.out.println("received " + consumer.received + " in order " + consumer.inOrder);
        System.out.println("checksum " + consumer.checksum);
        System.out.println(producer.getName() + " alive " + producer.isAlive() + ", "
                + consumer.getName() + " alive " + consumer.isAlive());
    }

    private static void joins() {
        final int[] total = new int[1];
        Thread adder = new Thread(new Runnable() {
            public void run() {
                for (int i = 1; i <= 100; i++) {
                    total[0] += i;
                    if (i % 10 == 0) {
                        Thread.yield();
                    }
                }
            }
        });
        System.out.println("before start alive " + adder.isAlive());
        adder.start();
        try {
            adder.join();
            System.out.println("joined: total " + total[0] + ", alive " + adder.isAlive());
            adder.join();
            System.out.println("second join returns at once");
        } catch (InterruptedException e) {
            System.out.println("join interrupted");
        }
        try {
            adder.start();
            System.out.println("restarted");
        } catch (IllegalThreadStateException e) {
            System.out.println("start twice: IllegalThreadStateException");
        }
    }

    // Two threads bump counters in synchronized methods that yield between
    // the read and the write: no bump may be lost.
    static class Tally {
        private int count;
        private static int shared;

        synchronized void bump() {
            int seen = count;
            Thread.yield();
            count = seen + 1;
        }

        static synchronized void bumpShared() {
            int seen = shared;
            Thread.yield();
            shared = seen + 1;
        }
    }

    private static void exclusion() {
        final Tally tally = new Tally();
        Thread[] bumpers = new Thread[2];
        for (int t = 0; t < bumpers.length; t++) {
            bumpers[t] = new Thread(new Runnable() {
                public void run() {
                    for (int i = 0; i < 200; i++) {
                        tally.bump();
                        Tally.bumpShared();
                    }
                }
            });
            bumpers[t].start();
        }
        try {
            for (int t = 0; t < bumpers.length; t++) {
                bumpers[t].join();
            }
        } catch (InterruptedException e) {
            System.out.println("join interrupted");
        }
        System.out.println("bumped " + tally.count + ", shared " + Tally.shared);
        Object none = bumpers.length > 5 ? tally : null;
        try {
            synchronized (none) {
                System.out.println("entered null");
            }
        } catch (NullPointerException e) {
            System.out.println("synchronized (null): NullPointerException");
        }
    }

    // A start waits while another thread holds the Thread's lock.
    private static void startTakesTheThreadsLock() {
        final Thread target = new Thread("target");
        final boolean[] started = new boolean[1];
        Thread starter = new Thread(new Runnable() {
            public void run() {
                target.start();
                started[0] = true;
            }
        });
        try {
            synchronized (target) {
                starter.start();
                Thread.sleep(50);
                System.out.println("start under another's lock: returned " + started[0]
                        + ", alive " + target.isAlive());
            }
            starter.join();
            target.join();
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
        System.out.println("once the lock is free: returned " + started[0]);
    }

    private static void priorities() {
        Thread self = Thread.currentThread();
        System.out.println("main priority " + self.getPriority());
        Thread t = new Thread("prioritised");
        System.out.println("new thread priority " + t.getPriority());
        t.setPriority(Thread.MAX_PRIORITY);
        System.out.println("after setPriority " + t.getPriority());
        t.setPriority(Thread.MIN_PRIORITY);
        System.out.println("after setPriority " + t.getPriority());
        int[] bad = {0, 11};
        for (int i = 0; i < bad.length; i++) {
            try {
                t.setPriority(bad[i]);
                System.out.println("priority " + bad[i] + " accepted");
            } catch (IllegalArgumentException e) {
                System.out.println("priority " + bad[i] + ": IllegalArgumentException");
            }
        }
        System.out.println(t);
    }
}
