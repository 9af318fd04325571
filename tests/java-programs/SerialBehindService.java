package javax.microedition.lcdui;

import support.TestDisplay;

// A serial call deferred behind a repaint that the application's own
// thread paints through serviceRepaints, while the display event thread is
// busy: the call still runs on the display event thread, after the paint,
// and never inside the application's serviceRepaints.
public class SerialBehindService implements Runnable {
    private final Object lock = new Object();
    private Thread eventThread;
    private boolean blocked;
    private boolean released;

    public void run() {
        final Display display = TestDisplay.start();
        final Plain canvas = new Plain();
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(canvas);
        }
        TestDisplay.settle(display);
        synchronized (lock) {
            display.callSerially(new Runnable() {
                public void run() {
                    synchronized (lock) {
                        eventThread = Thread.currentThread();
                        blocked = true;
                        lock.notifyAll();
                        while (!released) {
                            waitOn(lock);
                        }
                    }
                }
            });
            while (!blocked) {
                waitOn(lock);
            }
            canvas.paints = 0;  // nothing paints while the event thread waits
        }
        final boolean[] inService = new boolean[1];
        final String[] seen = new String[1];
        synchronized (UiAccess.getLCDUILock()) {
            canvas.repaint();
            display.callSerially(new Runnable() {
                public void run() {
                    synchronized (lock) {
                        seen[0] = (Thread.currentThread() == eventThread ? "the display event thread" : "another thread")
                                + (inService[0] ? ", inside serviceRepaints" : "") + ", after " + canvas.paints
                                + " paint";
                    }
                }
            });
        }
        synchronized (lock) {
            inService[0] = true;
        }
        canvas.serviceRepaints();
        synchronized (lock) {
            inService[0] = false;
            System.out.println("serviceRepaints painted " + canvas.paints + " time(s) on "
                    + (canvas.paintThread == Thread.currentThread() ? "the calling thread" : "another thread")
                    + "; the deferred call " + (seen[0] == null ? "waits" : "ran on " + seen[0]));
            released = true;
            lock.notifyAll();
        }
        TestDisplay.settle(display);
        synchronized (lock) {
            System.out.println("the deferred call ran on " + seen[0]);
        }
        System.exit(0);  // the event thread never ends by itself
    }

    private static void waitOn(Object o) {
        try {
            o.wait();
        } catch (InterruptedException e) {
            throw new RuntimeException(e.toString());
        }
    }

    private static final class Plain extends Canvas {
        int paints;
        Thread paintThread;

        protected void paint(Graphics g) {
            paints++;
            paintThread = Thread.currentThread();
        }
    }
}
