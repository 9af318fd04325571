package com.vylo.util;

import java.util.TimerTask;

// What the timer thread needs of a task whose fields java.util keeps to
// itself. java.util.Timer installs the implementation before it starts a
// thread; the first one installed stays.
public abstract class TimerTaskAccess {
    static TimerTaskAccess instance;

    public static void install(TimerTaskAccess access) {
        synchronized (TimerTaskAccess.class) {
            if (instance == null) {
                instance = access;
            }
        }
    }

    public abstract long nextTime(TimerTask task);

    public abstract TimerTask next(TimerTask task);

    public abstract void setNext(TimerTask task, TimerTask next);

    // Under the task's lock, for a due task about to start at now: records
    // the run's time and sets the next one (a one-shot task is cancelled).
    // False when the task was cancelled and must not run.
    public abstract boolean startRun(TimerTask task, long now);

    public abstract boolean isCancelled(TimerTask task);
}
