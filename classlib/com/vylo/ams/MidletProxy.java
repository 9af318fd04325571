package com.vylo.ams;

import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;
import javax.microedition.midlet.MIDletAccess;
import javax.microedition.midlet.MIDletStateChangeException;

import com.vylo.midp.MIDletMap;
import com.vylo.util.I18nText;

// One running MIDlet's lifecycle: its state, the allowed moves between
// states, and the worker thread that calls startApp, pauseApp and
// destroyApp outside the AMS lock with the MIDlet's context.
//
// States: 0 paused, 1 pause requested, 2 pauseApp running, 3 destroy
// requested or destroyApp running, 4 start requested, 5 startApp running,
// 6 active, 7 active and in front, 8 wants to run, 9 destroyed.
public final class MidletProxy implements Runnable {
    // Bit n of MOVES[s] is set when state s may go to state n.
    static final int[] MOVES = {
        0x318, 0x24D, 0x219, 0x200, 0x229, 0x24B, 0x28B, 0x24B, 0x219, 0x000
    };

    // The number of exit-key presses since the last question.
    public static final class Counter {
        public int count;
    }

    public int state;
    public int savedState;
    public SuiteEntry entry;
    public final Counter exitCounter = new Counter();
    public final MIDlet midlet;
    public final MIDletMap context;
    public final Display display;
    public boolean wantsForeground;
    public Thread worker;
    public String storageName;

    // Registers the MIDlet as a task; spawn may refuse it with a
    // SecurityException.
    public MidletProxy(MIDlet midlet, Display display) {
        this.midlet = midlet;
        this.display = display;
        this.context = MIDletMap.current();
        state = 8;
        TaskManager.spawn(this);
    }

    // True when the table lets state from go to state to.
    public static boolean allowed(int from, int to) {
        return (MOVES[from] & (1 << to)) != 0;
    }

    // An unconditional change; callers hold the AMS lock.
    public void setState(int s) {
        if (state == s) {
            return;
        }
        state = s;
        if (s < 4 || s > 8) {
            TaskManager.dropWishes(this);  // neither starting, active nor waiting: no front for it
        }
        if (s == 9) {
            TaskManager.removeTask(this);
        }
    }

    // A change the table must allow; true when made. A move that needs a
    // lifecycle call starts the worker unless one runs.
    public boolean requestState(int s) {
        synchronized (TaskManager.lock) {
            if (!allowed(state, s)) {
                return false;
            }
            setState(s);
            if ((s == 1 || s == 4 || s == 3) && worker == null) {
                startWorker();
            }
            TaskManager.lock.notifyAll();
            return true;
        }
    }

    // The worker inherits the MIDlet's context, whoever asked.
    private void startWorker() {
        MIDletMap saved = MIDletMap.current();
        MIDletMap.setCurrent(context);
        worker = new Thread(this);
        MIDletMap.setCurrent(saved);
        worker.start();
    }

    public void notifyPaused() {
        requestState(0);
    }

    // Refused while active, yet the platform hears of it all the same.
    public void resumeRequest() {
        requestState(8);
        AmsUtil.platformRequest(15, 8, Boolean.TRUE);
    }

    // From any state, inside startApp or destroyApp too.
    public void notifyDestroyed() {
        synchronized (TaskManager.lock) {
            if (state != 9) {
                setState(9);
            }
            TaskManager.lock.notifyAll();
        }
    }

    public void bindStorage(String storageName) {
        this.storageName = storageName;
        if (storageName != null && SuiteRegistry.root != null) {
            SuiteEntry suite = SuiteRegistry.find(storageName);
            if (suite != null) {
                entry = SuiteRegistry.childByClass(suite, className());
            }
        }
    }

    public String name() {
        SuiteEntry e = entry;
        return e != null && e.name != null ? e.name : className();
    }

    public String className() {
        return midlet.getClass().getName();
    }

    public String toString() {
        return className();
    }

    boolean isManagerSuite() {
        return TaskManager.MANAGER_STORAGE.equals(storageName);
    }

    // ---------------------------------------------------------------- the worker

    public void run() {
        int call;
        synchronized (TaskManager.lock) {
            if (state == 4) {
                setState(5);
            } else if (state == 1) {
                setState(2);
            }
            call = state;
            if (call != 5 && call != 2 && call != 3) {
                worker = null;
                return;
            }
        }
        MIDletMap saved = MIDletMap.current();
        MIDletMap.setCurrent(context);
        int target;
        boolean failed = false;
        try {
            target = lifecycleCall(call);
        } catch (Throwable t) {
            MIDletMap.setCurrent(saved);
            if (call == 5 && t instanceof MIDletStateChangeException) {
                target = 0;  // the MIDlet declined to start: paused, nothing shown
            } else {
                failed = true;
                target = call == 3 ? 9 : 3;
                if (call != 3 && !isManagerSuite()) {
                    Dialogue.show(I18nText.text(49), I18nText.textArgs(146, new String[] {name(), t.toString()}));
                }
            }
        }
        MIDletMap.setCurrent(saved);
        synchronized (TaskManager.lock) {
            worker = null;
            boolean unchanged = state == call;
            if (failed || unchanged) {
                requestState(target);
                if (target == 6 && wantsForeground) {
                    MidletProxy front = TaskManager.foreground;
                    if (front != null && front != this && front.state == 7 && !front.wantsForeground) {
                        front.setState(6);  // the loop then gives the front to this one
                    }
                }
            }
            if (!unchanged && worker == null && (state == 1 || state == 4 || state == 3)) {
                startWorker();  // asked for something else meanwhile
            }
            TaskManager.lock.notifyAll();
        }
    }

    // The call for the state the worker took; the state it leads to.
    private int lifecycleCall(int call) throws MIDletStateChangeException {
        switch (call) {
        case 5:
            MIDletAccess.callStartApp(midlet);
            return 6;
        case 2:
            MIDletAccess.callPauseApp(midlet);
            return 0;
        default:
            MIDletAccess.callDestroyApp(midlet, true);
            return 9;
        }
    }
}
