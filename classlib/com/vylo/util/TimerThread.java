package com.vylo.util;

import java.util.TimerTask;

// The thread of one java.util.Timer: runs its tasks in time order and ends
// by itself once it has been idle for a while; the Timer then starts a new
// one for its next task. Schedulers hand tasks over through `pending`
// under this thread's monitor; only the thread itself touches `queue`.
public class TimerThread extends Thread {
    static final long IDLE_MILLIS = 5000;
    // Tests shorten it to reach the idle end often.
    static long idleMillis = IDLE_MILLIS;

    // Ordered by next time, linked through the tasks.
    private TimerTask queue;
    // Newest first.
    private TimerTask pending;
    private byte cancelled;
    // Set when the thread ends because it was idle.
    private byte finished;

    public TimerThread() {
    }

    public synchronized void add(TimerTask task) {
        TimerTaskAccess.instance.setNext(task, pending);
        pending = task;
        notify();
    }

    public synchronized void cancel() {
        cancelled = 1;
        notify();
    }

    // Both read under this thread's monitor, which the caller holds.
    public boolean isCancelled() {
        return cancelled != 0;
    }

    public boolean isFinished() {
        return finished != 0;
    }

    public void run() {
        TimerTaskAccess access = TimerTaskAccess.instance;
        while (true) {
            TimerTask taken;
            synchronized (this) {
                if (cancelled == 0) {
                    if (queue != null) {
                        if (pending == null) {
                            long delay = access.nextTime(queue) - System.currentTimeMillis();
                            if (delay > 0) {
                                waitAtMost(delay);
                            }
                        }
                    } else if (pending == null) {
                        waitAtMost(idleMillis);
                        if (pending == null) {
                            finished = 1;
                        }
                    }
                }
                if (cancelled != 0 || finished != 0) {
                    return;
                }
                taken = pending;
                pending = null;
            }
            while (taken != null) {
                TimerTask following = access.next(taken);
                enqueue(taken);
                taken = following;
            }
            TimerTask first = queue;
            long now = System.currentTimeMillis();
            if (first == null || access.nextTime(first) > now) {
                continue;
            }
            queue = access.next(first);
            access.setNext(first, null);
            // Outside every lock: a task may schedule or cancel tasks itself.
            if (access.startRun(first, now)) {
                first.run();
            }
            if (!access.isCancelled(first)) {
                enqueue(first);
            }
        }
    }

    private void waitAtMost(long millis) {
        try {
            wait(millis);
        } catch (InterruptedException e) {
            // ends the wait; the loop looks again
        }
    }

    // At the front when earlier than the first task; otherwise after the
    // first, before the first following task that is due at the same time
    // or later.
    void enqueue(TimerTask task) {
        TimerTaskAccess access = TimerTaskAccess.instance;
        long time = access.nextTime(task);
        if (queue == null || time < access.nextTime(queue)) {
            access.setNext(task, queue);
            queue = task;
            return;
        }
        TimerTask before = queue;
        TimerTask after = access.next(before);
        while (after != null && access.nextTime(after) < time) {
            before = after;
            after = access.next(after);
        }
        access.setNext(task, after);
        access.setNext(before, task);
    }
}
