import com.vylo.vm.ThreadSync;
import com.vylo.vm.VM;

// ThreadSync from Java: the run-state sync, which the host wakes with its
// requested state, and a sync between two threads.
public class Signals implements Runnable {
    public void run() {
        runStateSync();
        betweenThreads();
        secondWaiter();
        System.out.println("done");
    }

    private void runStateSync() {
        ThreadSync sync = VM.runStateSync();
        System.out.println("run-state sync signalled: " + sync.waitTimed(1000 * 1000)
                + ", requested state " + sync.value());
        System.out.println("a second wait times out: " + !sync.waitTimed(20 * 1000));
    }

    private static Thread start(Runnable body) {
        Thread t = new Thread(body);
        t.start();
        return t;
    }

    private static void pause(int millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
    }

    private void betweenThreads() {
        final ThreadSync sync = new ThreadSync();
        Thread waker = start(new Runnable() {
            public void run() {
                pause(20);
                sync.wakeWithValue(42);
            }
        });
        boolean signalled = sync.waitForSignal();
        System.out.println("woken by another thread: " + signalled + ", value " + sync.value());
        sync.wakeWithValue2(-7);
        System.out.println("a wake before the wait is kept: " + sync.waitTimed(0) + ", value2 " + sync.value2());
        System.out.println("a wait without a wake times out: " + !sync.waitTimed(10 * 1000));
        try {
            sync.waitTimed(-1);
            System.out.println("negative time accepted");
        } catch (IllegalArgumentException e) {
            System.out.println("negative time: IllegalArgumentException");
        }
        try {
            waker.join();
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
    }

    // One sync has one waiter: a second one gets an Error.
    private void secondWaiter() {
        final ThreadSync sync = new ThreadSync();
        final boolean[] woken = new boolean[1];
        Thread waiter = start(new Runnable() {
            public void run() {
                woken[0] = sync.waitForSignal();
            }
        });
        pause(20);
        try {
            sync.waitTimed(10 * 1000);
            System.out.println("second waiter accepted");
        } catch (Error e) {
            System.out.println("second waiter: " + e.getClass().getName());
        }
        sync.wake();
        try {
            waiter.join();
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
        System.out.println("first waiter woken: " + woken[0]);
    }
}
