package com.vylo.midp.lcdui;

import com.vylo.vm.EventQueue;

// The body of an event thread: timed tasks, up to ten codes of its queue a
// pass, and the work a wake asks for. One tick is 65 536 microseconds;
// ticks are compared by the sign of their difference only, so the loop
// keeps going across the wrap of the 32-bit count.
public abstract class EventLoop implements Runnable {
    private static final int CODES_PER_PASS = 10;
    private static final long MICROS_PER_TICK = 65536L;

    volatile boolean workPending;
    final EventQueue queue;
    TimerEntry timers;      // unordered; null when empty
    volatile boolean active;  // the owning Display is attached to the foreground
    int waitTicks;          // the last idle wait; 0: until a code comes
    int nextDueTick;        // the earliest timer; now + 0x7fffffff stands for none

    protected EventLoop() {
        queue = new EventQueue();
        nextDueTick = ticks() + 0x7fffffff;
    }

    // The host's microsecond clock shifted right by 16, cut to 32 bits.
    public static native int ticks();

    public void run() {
        waitTicks = 0;
        boolean timersDue = nextDueTick - ticks() <= 0;
        for (;;) {
            if (timersDue) {
                runTimers(ticks());
            }
            for (int i = 0; i < CODES_PER_PASS; i++) {
                int code = queue.poll();
                if (code == -1) {
                    break;
                }
                dispatchGuarded(code);
            }
            if (workPending) {
                workPending = false;
                if (active) {
                    runSerialCall();
                }
            }
            int remaining;
            synchronized (this) {
                remaining = nextDueTick - ticks();
            }
            if (remaining <= 0) {
                Thread.yield();
                timersDue = true;
                continue;
            }
            if ((workPending || !queue.isEmpty()) && active) {
                Thread.yield();
                timersDue = false;
                continue;
            }
            waitTicks = timers == null ? 0 : remaining;
            // The queue's own wait ends only for a code; a wake must end it too.
            if (queue.isEmpty()) {
                queue.waitTimed(waitTicks * MICROS_PER_TICK);
            }
            waitTicks = 0;
            timersDue = nextDueTick - ticks() <= 0;
        }
    }

    private void dispatchGuarded(int code) {
        try {
            dispatchEvent(code);
        } catch (Throwable t) {
            System.out.println("Handling event " + code + " threw " + t);
            t.printStackTrace();
        }
    }

    // Marks work and signals the loop, once until the loop takes it.
    public void wake() {
        if (!workPending) {
            workPending = true;
            queue.wake();
            Thread.yield();
        }
    }

    // Signals the loop; false only makes it compute its wait again.
    void wakeWith(boolean value) {
        if (!workPending) {
            workPending = value;
        }
        queue.wake();
        Thread.yield();
    }

    TimerEntry scheduleTimer(CancellableTask task, int delayMs, boolean repeat) {
        TimerEntry entry = new TimerEntry(task, delayMs, repeat);
        boolean sooner;
        synchronized (this) {
            entry.next = timers;
            timers = entry;
            sooner = nextDueTick - entry.dueTick > 0;
            if (sooner) {
                nextDueTick = entry.dueTick;
            }
        }
        if (sooner) {
            wakeWith(false);
        }
        return entry;
    }

    // Runs the due entries of the list detached from the loop, so tasks may
    // schedule further timers; what stays is merged back afterwards. A task
    // that throws is reported and, when one-shot, dropped: the pass goes on.
    void runTimers(int now) {
        TimerEntry list;
        int next = now + 0x7fffffff;
        synchronized (this) {
            list = timers;
            if (list == null) {
                return;
            }
            nextDueTick = next;
            timers = null;
        }
        TimerEntry kept = null;
        TimerEntry last = null;
        for (TimerEntry e = list; e != null;) {
            TimerEntry successor = e.next;
            boolean stays = true;
            if (e.dueTick - now <= 0) {
                try {
                    stays = e.fire();
                } catch (Throwable t) {
                    stays = e.periodTicks != 0 && e.task != null;
                    if (stays) {
                        e.dueTick = ticks() + e.periodTicks;
                    }
                    com.vylo.vm.AppErrorListeners.reportEventLoopError(t);
                }
            }
            if (stays) {
                e.next = null;
                if (last == null) {
                    kept = e;
                } else {
                    last.next = e;
                }
                last = e;
                if (e.dueTick - next < 0) {
                    next = e.dueTick;
                }
            }
            e = successor;
        }
        synchronized (this) {
            if (nextDueTick - next > 0) {
                nextDueTick = next;
            }
            if (last != null) {
                last.next = timers;
                timers = kept;
            }
        }
    }

    abstract void runSerialCall();

    abstract void dispatchEvent(int code);
}
