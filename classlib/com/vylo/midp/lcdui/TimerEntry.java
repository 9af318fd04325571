package com.vylo.midp.lcdui;

// One timed task of an event loop's unordered timer list. Ticks are compared
// by the sign of their difference, so the entry stays right across the wrap.
public final class TimerEntry implements Cancellable {
    TimerEntry next;
    int dueTick;
    CancellableTask task;  // null once cancelled
    int periodTicks;       // 0 for a one-shot entry

    TimerEntry(CancellableTask task, int delayMs, boolean repeat) {
        if (delayMs < 0) {
            throw new IllegalArgumentException();
        }
        int delayTicks = delayMs >> 6;
        if (delayTicks == 0) {
            delayTicks = 1;
        }
        this.task = task;
        dueTick = EventLoop.ticks() + delayTicks;
        periodTicks = repeat ? delayTicks : 0;
    }

    // The entry is dropped when next due.
    public void cancel() {
        task = null;
        periodTicks = 0;
    }

    // True when the entry stays: a repeating task, due again a period after
    // the end of this run, so late runs do not catch up.
    boolean fire() {
        CancellableTask t = task;
        if (t == null) {
            return false;
        }
        t.run();
        if (periodTicks != 0) {
            dueTick = EventLoop.ticks() + periodTicks;
            return true;
        }
        return false;
    }
}
