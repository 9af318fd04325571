package com.vylo.util;

import java.util.Timer;
import java.util.TimerTask;

// A timer thread ends once idle and the timer starts a new one for its next
// task. With the idle time cut to a few milliseconds, a thousand tasks
// scheduled around the moment the thread ends must all run: none may be
// left on the pending list of a thread that already decided to end.
// In package com.vylo.util to shorten the idle time; run by the name
// TimerIdleEnd.args gives.
public class TimerIdleEnd implements Runnable {
    private static final int ROUNDS = 1000;

    static class Marker extends TimerTask {
        Thread ranOn;

        public synchronized void run() {
            ranOn = Thread.currentThread();
            notifyAll();
        }

        synchronized boolean awaitRun(long patience) {
            long end = System.currentTimeMillis() + patience;
            while (ranOn == null && System.currentTimeMillis() < end) {
                try {
                    wait(20);
                } catch (InterruptedException e) {
                    // look again
                }
            }
            return ranOn != null;
        }
    }

    // Schedules each task handed to it on the timer; null ends it.
    static class Scheduling extends Thread {
        private final Timer timer;
        private Marker next;
        private boolean handed;

        Scheduling(Timer timer) {
            this.timer = timer;
        }

        synchronized void hand(Marker marker) {
            next = marker;
            handed = true;
            notifyAll();
        }

        public void run() {
            while (true) {
                Marker marker;
                synchronized (this) {
                    while (!handed) {
                        try {
                            wait();
                        } catch (InterruptedException e) {
                            // look again
                        }
                    }
                    handed = false;
                    marker = next;
                }
                if (marker == null) {
                    return;
                }
                timer.schedule(marker, 0);
            }
        }
    }

    private static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            // shorter then
        }
    }

    public void run() {
        TimerThread.idleMillis = 50;
        Timer timer = new Timer();
        Marker first = new Marker();
        timer.schedule(first, 0);
        System.out.println("first task ran: " + first.awaitRun(10000));
        try {
            first.ranOn.join();
        } catch (InterruptedException e) {
            // the checks below tell
        }
        System.out.println("its thread ended idle: " + !first.ranOn.isAlive());
        Marker second = new Marker();
        timer.schedule(second, 0);
        System.out.println("a task after the idle end ran: " + second.awaitRun(10000));
        System.out.println("on a new thread: " + (second.ranOn != first.ranOn && second.ranOn instanceof TimerThread));

        // Each round holds the monitor of the thread that ran the last task
        // until that thread's idle wait is over, and lets another thread
        // schedule the next task meanwhile: when the monitor is free, the
        // timer thread decides to end while the scheduler waits to hand its
        // task over.
        TimerThread.idleMillis = 1;
        Scheduling scheduling = new Scheduling(timer);
        scheduling.start();
        Thread last = second.ranOn;
        int lost = 0;
        int replaced = 0;
        for (int i = 0; i < ROUNDS && lost == 0; i++) {
            Marker marker = new Marker();
            synchronized (last) {
                sleep(2);
                scheduling.hand(marker);
                Thread.yield();
                Thread.yield();
            }
            if (marker.awaitRun(5000)) {
                if (marker.ranOn != last) {
                    replaced++;
                }
                last = marker.ranOn;
            } else {
                lost++;
            }
        }
        scheduling.hand(null);
        System.out.println("tasks lost of " + ROUNDS + ": " + lost);
        // The rounds met the thread's end: their tasks ran on new threads.
        System.out.println("rounds that started a new thread: " + (replaced > 0));
        timer.cancel();
    }
}
