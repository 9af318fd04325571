package midlets;

import javax.microedition.midlet.MIDlet;
import javax.microedition.midlet.MIDletStateChangeException;

import com.vylo.ams.RunnerProbe;

// A MIDlet of the runner's test programs. Each lifecycle call prints
// "<name> <call> [<state of its task>]" and counts while it runs, so that a
// program can wait for every call to return before it prints its last
// line; subclasses act in started, paused and destroyed.
public abstract class Recorded extends MIDlet {
    // Held by whoever must print before a MIDlet it made starts printing.
    public static final Object order = new Object();

    private static final Object calls = new Object();
    private static int running;

    protected final void startApp() throws MIDletStateChangeException {
        enter("startApp");
        try {
            started();
        } finally {
            leave();
        }
    }

    protected final void pauseApp() {
        enter("pauseApp");
        try {
            paused();
        } finally {
            leave();
        }
    }

    protected final void destroyApp(boolean unconditional) throws MIDletStateChangeException {
        enter("destroyApp " + unconditional);
        try {
            destroyed();
        } finally {
            leave();
        }
    }

    protected void started() throws MIDletStateChangeException {
    }

    protected void paused() {
    }

    protected void destroyed() throws MIDletStateChangeException {
    }

    public String toString() {
        String n = getClass().getName();
        return n.substring(n.lastIndexOf('.') + 1);
    }

    public void say(String text) {
        System.out.println(this + " " + text);
    }

    // The state of this MIDlet's task, -1 once it left the table.
    public int state() {
        return RunnerProbe.state(this);
    }

    private void enter(String call) {
        synchronized (calls) {
            running++;
        }
        synchronized (order) {
            say(call + " [" + state() + "]");
        }
    }

    private static void leave() {
        synchronized (calls) {
            running--;
            calls.notifyAll();
        }
    }

    // A call that never returns on its own: it stops counting first, so the
    // program does not wait for it.
    protected static void hang() {
        leave();
        Object never = new Object();
        synchronized (never) {
            for (;;) {
                try {
                    never.wait();
                } catch (InterruptedException e) {
                    // keeps hanging
                }
            }
        }
    }

    public static boolean noCallRunning() {
        synchronized (calls) {
            return running == 0;
        }
    }

    // Until every lifecycle call has returned; false after 30 s.
    public static boolean awaitCallsReturned() {
        long end = System.currentTimeMillis() + 30000;
        synchronized (calls) {
            while (running > 0) {
                long left = end - System.currentTimeMillis();
                if (left <= 0) {
                    System.out.println("a lifecycle call has not returned");
                    return false;
                }
                try {
                    calls.wait(left);
                } catch (InterruptedException e) {
                    return false;
                }
            }
        }
        return true;
    }
}
