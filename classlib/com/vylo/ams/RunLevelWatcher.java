package com.vylo.ams;

import com.vylo.vm.ThreadSync;
import com.vylo.vm.VM;

// Hands each change of the host's run level to the task loop. The host
// writes the level into the isolate's run-state object and wakes it; one
// thread waits there for the whole VM run (a second waiter is an error).
// Stands in for the AMS channel's run-level event until that channel runs.
final class RunLevelWatcher implements Runnable {
    private static Thread thread;
    private int lastLevel;

    private RunLevelWatcher(int level) {
        lastLevel = level;
    }

    // Starts the one watcher unless it runs.
    static synchronized void start() {
        if (thread == null) {
            thread = new Thread(new RunLevelWatcher(VM.hostRunLevel()));
            thread.start();
        }
    }

    public void run() {
        ThreadSync sync = VM.runStateSync();
        while (true) {
            sync.waitForSignal();
            int level = sync.value();
            if (level != lastLevel) {
                lastLevel = level;
                TaskManager.setVmState(level, 1);
            }
        }
    }
}
