package com.vylo.midp.lcdui;

// A plain Runnable as a timed task of the display event loop.
public final class RunnableTask implements CancellableTask {
    private final Runnable runnable;

    public RunnableTask(Runnable runnable) {
        this.runnable = runnable;
    }

    public void run() {
        runnable.run();
    }

    public void cancelled() {
    }
}
