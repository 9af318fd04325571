import java.util.Timer;
import java.util.TimerTask;

// java.util.Timer and TimerTask: one-shot, fixed-delay and fixed-rate runs,
// cancelling, the argument and state checks, the order of tasks due at the
// same time, and a task whose exception ends the timer's thread. Times are
// checked only from below (never earlier than due); waits for runs give up
// after a generous time, and where the order of a step and a run matters the
// timer's thread is held by a gate, so a loaded machine slows the test but
// fails it not.
public class Timers implements Runnable {
    private static final long PATIENCE = 10000;

    // Holds the timer's thread from its start until released.
    static class Gate extends TimerTask {
        private boolean started;
        private boolean released;
        private Thread ranOn;

        public synchronized void run() {
            started = true;
            ranOn = Thread.currentThread();
            notifyAll();
            while (!released) {
                try {
                    wait();
                } catch (InterruptedException e) {
                    // look again
                }
            }
        }

        // Schedules the gate at once and waits until it holds the thread.
        synchronized Thread hold(Timer timer) {
            timer.schedule(this, 0);
            while (!started) {
                try {
                    wait();
                } catch (InterruptedException e) {
                    // look again
                }
            }
            return ranOn;
        }

        synchronized void release() {
            released = true;
            notifyAll();
        }
    }

    private static void join(Thread thread) {
        try {
            thread.join();
        } catch (InterruptedException e) {
            // the checks that follow tell
        }
    }

    // Records the start and scheduled time of each run; the first run can
    // take a while.
    static class Probe extends TimerTask {
        final String name;
        final long[] starts = new long[16];
        final long[] scheduled = new long[16];
        int runs;
        long firstRunMillis;
        StringBuffer order;

        Probe(String name) {
            this.name = name;
        }

        public void run() {
            long start = System.currentTimeMillis();
            synchronized (this) {
                if (runs < starts.length) {
                    starts[runs] = start;
                    scheduled[runs] = scheduledExecutionTime();
                }
                runs++;
                notifyAll();
            }
            if (order != null) {
                synchronized (order) {
                    order.append(name);
                }
            }
            if (runs == 1 && firstRunMillis > 0) {
                sleep(firstRunMillis);
            }
        }

        synchronized boolean awaitRuns(int count) {
            long end = System.currentTimeMillis() + PATIENCE;
            while (runs < count && System.currentTimeMillis() < end) {
                try {
                    wait(50);
                } catch (InterruptedException e) {
                    // look again
                }
            }
            return runs >= count;
        }

        synchronized int runs() {
            return runs;
        }
    }

    private static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            // shorter then
        }
    }

    private static void show(String what, boolean holds) {
        System.out.println(what + ": " + holds);
    }

    private static void oneShot() {
        Timer timer = new Timer();
        Probe late = new Probe("late");
        Probe dropped = new Probe("dropped");
        long before = System.currentTimeMillis();
        timer.schedule(late, 100);
        timer.schedule(dropped, 400);
        show("cancel before the run", dropped.cancel());
        show("one-shot ran", late.awaitRuns(1));
        show("not before its time", late.scheduled[0] >= before + 100 && late.starts[0] >= late.scheduled[0]);
        show("cancel after the run", late.cancel());
        sleep(500);
        show("runs of the one-shot, of the cancelled", late.runs() == 1 && dropped.runs() == 0);
        timer.cancel();
    }

    // The first run takes 300 ms of a 100 ms period.
    private static void periodic(boolean fixedRate) {
        Timer timer = new Timer();
        Probe probe = new Probe("periodic");
        probe.firstRunMillis = 300;
        if (fixedRate) {
            timer.scheduleAtFixedRate(probe, 0, 100);
        } else {
            timer.schedule(probe, 0, 100);
        }
        String kind = fixedRate ? "fixed rate" : "fixed delay";
        show(kind + " ran four times", probe.awaitRuns(4));
        show(kind + " cancel of a periodic task", probe.cancel());
        int runs = probe.runs();
        sleep(250);
        show(kind + " no run after the cancel", probe.runs() <= runs + 1);
        long first = probe.scheduled[0];
        boolean notEarly = true;
        for (int i = 0; i < 4; i++) {
            notEarly &= probe.starts[i] >= probe.scheduled[i];
        }
        show(kind + " runs not before their times", notEarly);
        if (fixedRate) {
            // Due at 100, 200 and 300 while the first run lasted: run at
            // once, one after the other, each keeping its own time.
            show(kind + " times 0, 100, 200, 300", probe.scheduled[1] == first + 100
                    && probe.scheduled[2] == first + 200 && probe.scheduled[3] == first + 300);
            show(kind + " late runs started after the long run", probe.starts[1] >= first + 300
                    && probe.starts[2] >= probe.starts[1] && probe.starts[3] >= probe.starts[2]);
        } else {
            // A period after each run's start: the second run starts when
            // the long first one ends, the third a period later.
            boolean afterStart = true;
            for (int i = 0; i < 3; i++) {
                long start = probe.scheduled[i + 1] - 100;
                afterStart &= start >= probe.scheduled[i] && start <= probe.starts[i];
            }
            show(kind + " a period after each start", afterStart && probe.scheduled[2] >= first + 400);
        }
        timer.cancel();
    }

    private static final long ONE_SHOT = Long.MIN_VALUE;

    private static String attempt(Timer timer, TimerTask task, long delay, long period) {
        try {
            if (period == ONE_SHOT) {
                timer.schedule(task, delay);
            } else {
                timer.schedule(task, delay, period);
            }
            return "scheduled";
        } catch (IllegalArgumentException e) {
            return "IllegalArgumentException";
        } catch (IllegalStateException e) {
            return "IllegalStateException";
        }
    }

    // The task already due when the timer is cancelled never runs.
    private static void checks() {
        Timer timer = new Timer();
        Gate gate = new Gate();
        Thread timerThread = gate.hold(timer);
        Probe twice = new Probe("twice");
        System.out.println("first schedule: " + attempt(timer, twice, 0, ONE_SHOT));
        System.out.println("same task again: " + attempt(timer, twice, 100, ONE_SHOT));
        Probe cancelled = new Probe("cancelled");
        cancelled.cancel();
        System.out.println("a cancelled task: " + attempt(timer, cancelled, 10, ONE_SHOT));
        System.out.println("negative delay: " + attempt(timer, new Probe("x"), -1, ONE_SHOT));
        System.out.println("period 0: " + attempt(timer, new Probe("x"), 10, 0));
        System.out.println("negative period: " + attempt(timer, new Probe("x"), 10, -5));
        try {
            timer.scheduleAtFixedRate(new Probe("x"), 10, 0);
            System.out.println("fixed rate, period 0: scheduled");
        } catch (IllegalArgumentException e) {
            System.out.println("fixed rate, period 0: IllegalArgumentException");
        }
        System.out.println("delay beyond the clock: " + attempt(timer, new Probe("x"), Long.MAX_VALUE, ONE_SHOT));
        timer.cancel();
        System.out.println("on a cancelled timer: " + attempt(timer, new Probe("x"), 10, ONE_SHOT));
        gate.release();
        join(timerThread);
        show("task of a cancelled timer ran", twice.runs() > 0);
    }

    // A, B and C due at the same time, handed over while the thread runs
    // another task: it takes them newest first and runs C, A, B.
    private static void sameTime() {
        Timer timer = new Timer();
        Gate gate = new Gate();
        gate.hold(timer);
        StringBuffer order = new StringBuffer();
        Probe a = null;
        Probe b = null;
        Probe c = null;
        // The three times are equal when the clock did not move meanwhile;
        // otherwise the three are cancelled and handed over again.
        for (int attempt = 0; attempt < 100; attempt++) {
            a = new Probe("A");
            b = new Probe("B");
            c = new Probe("C");
            a.order = order;
            b.order = order;
            c.order = order;
            long before = System.currentTimeMillis();
            timer.schedule(a, 50);
            timer.schedule(b, 50);
            timer.schedule(c, 50);
            if (System.currentTimeMillis() == before) {
                break;
            }
            a.cancel();
            b.cancel();
            c.cancel();
        }
        gate.release();
        show("A, B and C ran", a.awaitRuns(1) && b.awaitRuns(1) && c.awaitRuns(1));
        show("at the same time", a.scheduled[0] == b.scheduled[0] && b.scheduled[0] == c.scheduled[0]);
        synchronized (order) {
            System.out.println("order " + order.toString());
        }
        timer.cancel();
    }

    // An exception out of a task ends the thread: later tasks never run
    // and scheduling throws. Both tasks are handed over while the thread is
    // held, before the failure can end it.
    private static void failingTask() {
        Timer timer = new Timer();
        Gate gate = new Gate();
        Thread timerThread = gate.hold(timer);
        Probe failing = new Probe("failing") {
            public void run() {
                super.run();
                throw new RuntimeException("task failed");
            }
        };
        Probe later = new Probe("later");
        timer.schedule(failing, 0);
        timer.schedule(later, 200);
        gate.release();
        join(timerThread);
        show("task after the failure ran", later.runs() > 0);
        System.out.println("scheduling after the failure: " + attempt(timer, new Probe("x"), 0, ONE_SHOT));
    }

    public void run() {
        oneShot();
        periodic(false);
        periodic(true);
        checks();
        sameTime();
        failingTask();
    }
}
