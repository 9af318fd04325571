package java.util;

// A task a Timer runs once or again and again. The timer thread reaches the
// fields through TimerTaskFields; they change under `lock`.
public abstract class TimerTask implements Runnable {
    final Object lock = new Object();
    byte scheduled;
    byte cancelled;
    long nextTime;
    // -1 for a one-shot task.
    long period;
    // Start time of the latest run.
    long scheduledTime;
    byte fixedRate;
    // Link in the timer thread's queue or pending list.
    TimerTask next;

    protected TimerTask() {
    }

    public abstract void run();

    public boolean cancel() {
        synchronized (lock) {
            boolean wasScheduled = scheduled != 0 && cancelled == 0;
            cancelled = 1;
            return wasScheduled;
        }
    }

    public long scheduledExecutionTime() {
        synchronized (lock) {
            return scheduledTime;
        }
    }
}
