// Sleeps, a timed wait that times out, and interrupts of a sleeping and of a
// waiting thread. The delays only order events far apart; no time is printed.
public class ThreadWaits implements Runnable {
    private final Object lock = new Object();
    private final StringBuffer events = new StringBuffer();
    private boolean ready;
    private boolean flag;

    private void record(String event) {
        synchronized (events) {
            events.append(event).append(' ');
        }
    }

    public void run() {
        try {
            sleepOrder();
            timedWait();
            interruptSleep();
            interruptWait();
            interruptThenUntimedWait();
            selfInterrupt();
        } catch (InterruptedException e) {
            System.out.println("main interrupted");
        }
        System.out.println("done");
    }

    private Thread sleeper(final String name, final long millis) {
        return new Thread(new Runnable() {
            public void run() {
                try {
                    Thread.sleep(millis);
                    record(name);
                } catch (InterruptedException e) {
                    record(name + "-interrupted");
                }
            }
        });
    }

    // The shorter sleep ends first, whatever the start order.
    private void sleepOrder() throws InterruptedException {
        Thread slow = sleeper("slow", 300);
        Thread fast = sleeper("fast", 10);
        slow.start();
        fast.start();
        slow.join();
        fast.join();
        System.out.println("sleeps ended: " + events.toString().trim());
    }

    // A wait of 20 ms ends long before a notify sent after 300 ms.
    private void timedWait() throws InterruptedException {
        flag = false;
        Thread notifier = new Thread(new Runnable() {
            public void run() {
                try {
                    Thread.sleep(300);
                } catch (InterruptedException e) {
                    return;
                }
                synchronized (lock) {
                    flag = true;
                    lock.notifyAll();
                }
            }
        });
        notifier.start();
        synchronized (lock) {
            lock.wait(20);
            System.out.println("timed wait ended before the notify: " + !flag);
            while (!flag) {
                lock.wait();
            }
            System.out.println("untimed wait ended by the notify");
        }
        notifier.join();
    }

    // A thread that says it is ready under the lock, then blocks.
    private void awaitReady() throws InterruptedException {
        synchronized (lock) {
            while (!ready) {
                lock.wait();
            }
            ready = false;
        }
    }

    private void interruptSleep() throws InterruptedException {
        Thread t = new Thread(new Runnable() {
            public void run() {
                synchronized (lock) {
                    ready = true;
                    lock.notifyAll();
                }
                try {
                    Thread.sleep(100000);
                    System.out.println("sleep ended");
                } catch (InterruptedException e) {
                    System.out.println("sleeping thread: InterruptedException");
                }
            }
        });
        t.start();
        awaitReady();
        Thread.sleep(20);
        t.interrupt();
        t.join();
        System.out.println("sleeping thread joined");
    }

    private void interruptWait() throws InterruptedException {
        Thread t = new Thread(new Runnable() {
            public void run() {
                synchronized (lock) {
                    ready = true;
                    lock.notifyAll();
                    try {
                        lock.wait();
                        System.out.println("wait ended");
                    } catch (InterruptedException e) {
                        System.out.println("waiting thread: InterruptedException, holds the lock again");
                    }
                }
            }
        });
        t.start();
        awaitReady();
        t.interrupt();
        t.join();
        System.out.println("waiting thread joined");
    }

    // An interrupted timed wait, then an untimed one: only the notify ends
    // the second, never the first wait's time-out.
    private void interruptThenUntimedWait() throws InterruptedException {
        final Object other = new Object();
        flag = false;
        Thread t = new Thread(new Runnable() {
            public void run() {
                synchronized (lock) {
                    ready = true;
                    lock.notifyAll();
                    try {
                        lock.wait(200);
                        System.out.println("timed wait ended");
                    } catch (InterruptedException e) {
                        System.out.println("timed wait interrupted");
                    }
                }
                synchronized (other) {
                    try {
                        other.wait();
                        System.out.println("untimed wait ended by the notify: " + flag);
                    } catch (InterruptedException e) {
                        System.out.println("untimed wait interrupted");
                    }
                }
            }
        });
        t.start();
        awaitReady();
        t.interrupt();
        Thread.sleep(500);
        synchronized (other) {
            flag = true;
            other.notifyAll();
        }
        t.join();
    }

    // An interrupt pending before the call makes sleep and wait throw at once.
    private void selfInterrupt() {
        Thread.currentThread().interrupt();
        try {
            Thread.sleep(100000);
            System.out.println("sleep ended");
        } catch (InterruptedException e) {
            System.out.println("pending interrupt: sleep throws");
        }
        Thread.currentThread().interrupt();
        synchronized (lock) {
            try {
                lock.wait(100000);
                System.out.println("wait ended");
            } catch (InterruptedException e) {
                System.out.println("pending interrupt: wait throws");
            }
        }
    }
}
