package support;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.UiAccess;

// For the display test programs: a Display started as the task manager
// starts one, and a wait for its event thread.
public final class TestDisplay {
    private TestDisplay() {
    }

    public static Display start() {
        Display d = UiAccess.createDisplay(null, null);
        UiAccess.resetDisplayFlag(d);
        UiAccess.control(d, true);
        UiAccess.activate(d);
        return d;
    }

    // Returns once the event thread has run everything queued before; a
    // flag of its own, so that no other notify ends the wait early.
    public static void settle(Display d) {
        final boolean[] done = new boolean[1];
        synchronized (done) {
            d.callSerially(new Runnable() {
                public void run() {
                    synchronized (done) {
                        done[0] = true;
                        done.notifyAll();
                    }
                }
            });
            while (!done[0]) {
                try {
                    done.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
        }
    }
}
