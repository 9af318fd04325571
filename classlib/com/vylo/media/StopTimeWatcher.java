package com.vylo.media;

import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

// Stops a playing player at its stop time. Its thread sleeps until the
// time is due and lives only while the player plays with the time armed;
// the player's own events wake or disarm it.
final class StopTimeWatcher implements PlayerListener, Runnable {
    // Closer than this (microseconds) counts as reached.
    private static final long REACHED = 1000;
    private static final long LATE_MS = 1000;

    Thread thread;
    long stopTime;
    final CoreBasicPlayer player;
    boolean active;

    StopTimeWatcher(CoreBasicPlayer player) {
        this.player = player;
        player.listeners.addElement(this);
    }

    private boolean isArmed() {
        if (!active || player.state != Player.STARTED) {
            return false;
        }
        long duration = player.engineDuration();
        return duration == -1 || stopTime < duration;
    }

    private boolean hasExpired() {
        if (!isArmed()) {
            return false;
        }
        long m = player.engineTime();
        MediaDebug.print("hasExpired? m=" + m);
        return stopTime - m < REACHED;
    }

    void arm(long t) {
        synchronized (this) {
            active = true;
            stopTime = t;
        }
        if (!wake() && hasExpired()) {
            fire();
        }
    }

    private boolean wake() {
        if (!isArmed()) {
            return false;
        }
        synchronized (this) {
            if (thread == null) {
                thread = new Thread(this);
                thread.start();
            }
            notifyAll();
        }
        return true;
    }

    synchronized void disarm() {
        active = false;
        notifyAll();
    }

    void cancel() {
        disarm();
        player.listeners.removeElement(this);
    }

    private void fire() {
        if (active) {
            player.stopTimeActioned();
        }
    }

    public void playerUpdate(Player p, String event, Object data) {
        if (event == STARTED) {
            wake();
        } else if (event == STOPPED || event == END_OF_MEDIA || event == CLOSED) {
            disarm();
        }
    }

    public synchronized void run() {
        try {
            // Not armed any more (stopped, ended): a new "started" makes a new thread.
            while (active && isArmed()) {
                long m = player.engineTime();
                MediaDebug.print("run: m=" + m);
                if (stopTime - m >= REACHED) {
                    long w = (stopTime - m) / 1000;
                    MediaDebug.print("run: wait=" + w);
                    long begin = System.currentTimeMillis();
                    try {
                        wait(w);
                    } catch (InterruptedException e) {
                        // Straight to the check.
                    }
                    long late = System.currentTimeMillis() - begin - w;
                    if (late >= LATE_MS) {
                        System.out.println("WARNING: Thread was awaked too late: " + late);
                    }
                }
                if (hasExpired()) {
                    fire();
                    break;
                }
            }
        } finally {
            thread = null;
        }
    }
}
