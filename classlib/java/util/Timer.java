package java.util;

import com.vylo.util.TimerTaskAccess;
import com.vylo.util.TimerThread;

// Runs tasks on one background thread. That thread ends after a while
// without tasks; the next task scheduled starts a new one.
public class Timer {
    static {
        TimerTaskAccess.install(new TimerTaskFields());
    }

    private TimerThread thread;

    public Timer() {
        thread = new TimerThread();
        thread.start();
    }

    // Tasks already running finish; the thread ends at its next look.
    public synchronized void cancel() {
        thread.cancel();
    }

    public void schedule(TimerTask task, Date time) {
        sched(task, time.getTime(), -1, false);
    }

    public void schedule(TimerTask task, Date firstTime, long period) {
        sched(task, firstTime.getTime(), checkedPeriod(period), false);
    }

    public void schedule(TimerTask task, long delay) {
        sched(task, delayed(delay), -1, false);
    }

    public void schedule(TimerTask task, long delay, long period) {
        sched(task, delayed(delay), checkedPeriod(period), false);
    }

    public void scheduleAtFixedRate(TimerTask task, Date firstTime, long period) {
        sched(task, firstTime.getTime(), checkedPeriod(period), true);
    }

    public void scheduleAtFixedRate(TimerTask task, long delay, long period) {
        sched(task, delayed(delay), checkedPeriod(period), true);
    }

    private static long delayed(long delay) {
        if (delay < 0) {
            throw new IllegalArgumentException("Negative delay.");
        }
        return System.currentTimeMillis() + delay;
    }

    private static long checkedPeriod(long period) {
        if (period < 1) {
            throw new IllegalArgumentException("Non-positive period.");
        }
        return period;
    }

    private void sched(TimerTask task, long time, long period, boolean fixedRate) {
        if (time < 0) {
            throw new IllegalArgumentException("Illegal execution time.");
        }
        synchronized (this) {
            TimerThread current = thread;
            // Whether the thread ended idle is decided, and the task handed
            // over, under the thread's monitor: the thread cannot end in
            // between and leave the task on a dead thread's pending list.
            synchronized (current) {
                synchronized (task.lock) {
                    if (task.scheduled != 0 || task.cancelled != 0) {
                        throw new IllegalStateException("Task already scheduled or cancelled.");
                    }
                    if (current.isCancelled() || (!current.isFinished() && !current.isAlive())) {
                        throw new IllegalStateException("Timer already cancelled.");
                    }
                    task.scheduled = 1;
                    task.nextTime = time;
                    task.period = period;
                    task.fixedRate = (byte) (fixedRate ? 1 : 0);
                }
                if (current.isFinished()) {
                    TimerThread replacement = new TimerThread();
                    replacement.add(task);
                    thread = replacement;
                    replacement.start();
                } else {
                    current.add(task);
                }
            }
        }
    }
}
