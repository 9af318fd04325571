import com.vylo.ams.TaskManager;
import com.vylo.midp.lcdui.CancellableTask;
import com.vylo.midp.lcdui.DisplayEventLoop;
import com.vylo.midp.lcdui.EventLoop;
import com.vylo.midp.lcdui.TimerHandle;
import com.vylo.vm.AppErrorListener;
import com.vylo.vm.AppErrorListeners;

// The display event loop: codes taken ten a pass with due timers between,
// the dispatch guard, repeating and cancelled timers, a sooner timer from
// another thread cutting the wait short, and a throwing task. Run once more
// with the tick clock started just before its wrap.
public class EventLoopRuns implements Runnable {
    private final Object lock = new Object();
    private int showRequests;
    private DisplayEventLoop loop;

    public void run() {
        TaskManager.eventLog = System.out;  // the task events this program routes
        AppErrorListeners.register(new AppErrorListener() {
            public void handle(Throwable t) {
                System.out.println("reported: " + t);
            }
        });
        int firstTick = EventLoop.ticks();
        loop = new DisplayEventLoop();
        codesAndTimers();
        repeating();
        cancelling();
        soonerFromAnotherThread();
        throwingTask();
        int lastTick = EventLoop.ticks();
        System.out.println("clock passed the wrap: " + (firstTick > 0 && lastTick < 0));
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    // Twelve codes queued before the thread starts. The tenth request sleeps
    // past a timer it scheduled, so the timer runs between the passes.
    private void codesAndTimers() {
        TaskManager.requestWatcher = new Runnable() {
            public void run() {
                if (++showRequests == 10) {
                    loop.schedule(printing("timer between passes"), 0, false);
                    sleep(200);
                }
                if (showRequests == 12) {
                    signal();
                }
            }
        };
        for (int i = 0; i < 12; i++) {
            loop.post(0x39);
        }
        synchronized (lock) {
            loop.startThread();
            await();
        }
        TaskManager.requestWatcher = null;
        loop.post(0x1039);
        loop.post(0x2039);
        loop.post(0x3039);  // another 0x39 code: nothing
        loop.post(0x59);    // no foreground Display: nothing to update
        loop.post(0x13);    // a key: nothing here
        waitForLoop();
    }

    // Each run of a 100 ms task starts at least one tick after the end of the
    // run before it, however long that run took.
    private void repeating() {
        final int[] starts = new int[4];
        final int[] ends = new int[4];
        final int[] runs = new int[1];
        final TimerHandle[] handle = new TimerHandle[1];
        synchronized (lock) {
            handle[0] = loop.schedule(new CancellableTask() {
                public void run() {
                    int i = runs[0]++;
                    if (i < 4) {
                        starts[i] = EventLoop.ticks();
                        sleep(150);
                        ends[i] = EventLoop.ticks();
                    }
                    if (i == 3) {
                        signal();
                    }
                }

                public void cancelled() {
                    System.out.println("repeating task cancelled");
                }
            }, 100, true);
            await();
        }
        handle[0].cancel();
        boolean fromEnd = true;
        for (int i = 1; i < 4; i++) {
            fromEnd &= starts[i] - ends[i - 1] >= 1;
        }
        int after = runs[0];
        sleep(300);
        System.out.println("each run a tick or more after the last one's end: " + fromEnd
                + "; runs after the cancel: " + (runs[0] - after));
    }

    // The later task, first in the list, cancels the earlier one due in the
    // same pass; a second cancel tells the task nothing more. Both are due in
    // one pass only when no tick passes between scheduling them (a slow
    // machine or a collection may let one pass): such a pair is dropped and
    // scheduled again.
    private void cancelling() {
        final Victim[] victim = new Victim[1];
        final CancellableTask canceller = new CancellableTask() {
            public void run() {
                victim[0].handle.cancel();
                signal();
            }

            public void cancelled() {
            }
        };
        synchronized (lock) {
            // Scheduled from the loop's own thread, so no timer pass can
            // come between them.
            loop.schedule(new CancellableTask() {
                public void run() {
                    TimerHandle pairedCanceller;
                    do {
                        int tick = EventLoop.ticks();
                        victim[0] = new Victim();
                        victim[0].handle = loop.schedule(victim[0], 0, true);
                        pairedCanceller = loop.schedule(canceller, 0, false);
                        if (EventLoop.ticks() == tick) {
                            return;
                        }
                        victim[0].dropped = true;
                        victim[0].handle.cancel();
                        pairedCanceller.cancel();
                    } while (true);
                }

                public void cancelled() {
                }
            }, 0, false);
            await();
        }
        victim[0].handle.cancel();
        sleep(300);
        System.out.println("cancelled called " + victim[0].cancels + " time(s)");
    }

    private static final class Victim implements CancellableTask {
        TimerHandle handle;
        boolean dropped;
        int cancels;

        public void run() {
            if (!dropped) {
                System.out.println("the cancelled task ran");
            }
        }

        public void cancelled() {
            cancels++;
        }
    }

    // The loop waits for a timer 30 s away; one of 100 ms scheduled now from
    // this thread must not wait for it.
    private void soonerFromAnotherThread() {
        TimerHandle far = loop.schedule(printing("the far timer ran"), 30000, false);
        sleep(200);  // the loop is in its long wait
        long start = System.currentTimeMillis();
        synchronized (lock) {
            loop.schedule(new CancellableTask() {
                public void run() {
                    signal();
                }

                public void cancelled() {
                }
            }, 100, false);
            await();
        }
        System.out.println("sooner timer ran before the far one was due: "
                + (System.currentTimeMillis() - start < 30000));
        far.cancel();
    }

    // A task that throws is reported; the other timers and the loop go on.
    private void throwingTask() {
        final int[] ticksOfOther = new int[1];
        loop.schedule(new CancellableTask() {
            public void run() {
                throw new IllegalStateException("task failed");
            }

            public void cancelled() {
            }
        }, 0, false);
        TimerHandle other;
        synchronized (lock) {
            other = loop.schedule(new CancellableTask() {
                public void run() {
                    if (++ticksOfOther[0] == 3) {
                        signal();
                    }
                }

                public void cancelled() {
                }
            }, 0, true);
            await();
        }
        other.cancel();
        waitForLoop();
        System.out.println("the repeating task went on after the failure: " + (ticksOfOther[0] >= 3));
    }

    // Returns once the loop has handled everything posted before.
    private void waitForLoop() {
        synchronized (lock) {
            loop.schedule(new CancellableTask() {
                public void run() {
                    signal();
                }

                public void cancelled() {
                }
            }, 0, false);
            await();
        }
    }

    private CancellableTask printing(final String text) {
        return new CancellableTask() {
            public void run() {
                System.out.println(text);
            }

            public void cancelled() {
            }
        };
    }

    private void signal() {
        synchronized (lock) {
            lock.notifyAll();
        }
    }

    private void await() {
        try {
            lock.wait();
        } catch (InterruptedException e) {
            throw new RuntimeException(e.toString());
        }
    }

    private static void sleep(int ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            // not interrupted here
        }
    }
}
