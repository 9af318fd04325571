package com.vylo.midp.lcdui;

// What scheduling on the display event loop returns: cancelling drops the
// entry and tells the task once.
public final class TimerHandle implements Cancellable {
    private final TimerEntry entry;
    private final CancellableTask task;
    private boolean done;

    TimerHandle(TimerEntry entry, CancellableTask task) {
        this.entry = entry;
        this.task = task;
    }

    public void cancel() {
        synchronized (this) {
            if (done) {
                return;
            }
            done = true;
        }
        entry.cancel();
        task.cancelled();
    }
}
