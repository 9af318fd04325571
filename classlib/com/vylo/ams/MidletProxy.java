package com.vylo.ams;

import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;

import com.vylo.midp.MIDletMap;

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
        state = s;
    }

    // A change the table must allow; true when made.
    public boolean requestState(int s) {
        return false;
    }

    public void notifyPaused() {
    }

    public void resumeRequest() {
    }

    public void notifyDestroyed() {
    }

    public void bindStorage(String storageName) {
        this.storageName = storageName;
    }

    public String name() {
        return className();
    }

    public String className() {
        return midlet.getClass().getName();
    }

    public String toString() {
        return className();
    }

    public void run() {
    }
}
