import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.UiAccess;
import com.vylo.midp.MIDPToolkit;
import com.vylo.midp.lcdui.ListFocusListener;

// An IMPLICIT List of 10,000 elements shown in the form window: prints the
// time from setCurrent until the event thread has run what the showing
// queued, then, while bench/form_list.sh's input script holds Down and then
// Up, the time the focus takes from the first row to the last and back.
public class ListScroll implements Runnable, ListFocusListener {
    private static final int COUNT = 10000;

    private final Object lock = new Object();
    private long downStart;
    private long downEnd;
    private long upStart;
    private long upEnd;

    public void run() {
        new MIDPToolkit() {  // as for a MIDlet: the window's refresh reaches the Display
        };
        Display display = UiAccess.createDisplay(null, null);
        UiAccess.resetDisplayFlag(display);
        UiAccess.control(display, true);
        UiAccess.activate(display);
        List list = new List("Bench", Choice.IMPLICIT);
        for (int i = 1; i <= COUNT; i++) {
            list.append("Element " + i, null);
        }
        UiAccess.setListFocusListener(list, this);
        long start = System.currentTimeMillis();
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(list);
        }
        settle(display);
        settle(display);  // what the first round queued, the screen's first events among it
        System.out.println("form list: " + COUNT + " elements shown in " + (System.currentTimeMillis() - start) + " ms");
        synchronized (lock) {
            while (upEnd == 0) {  // no time-out: the script's idle steps wait for an idle VM
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
        }
        System.out.println("form list: held Down from row 0 to row " + (COUNT - 1) + " in " + (downEnd - downStart)
                + " ms, held Up back to row 0 in " + (upEnd - upStart) + " ms");
        System.exit(0);  // the event thread never ends by itself
    }

    // On the event thread.
    public void focusChanged(List l, int index) {
        long now = System.currentTimeMillis();
        synchronized (lock) {
            if (downStart == 0) {
                if (index > 0) {  // the first Down; the showing may report row 0 before
                    downStart = now;
                }
            } else if (downEnd == 0 && index == COUNT - 1) {
                downEnd = now;
            } else if (downEnd != 0 && upStart == 0 && index < COUNT - 1) {
                upStart = now;
            } else if (upStart != 0 && index == 0) {
                upEnd = now;
                lock.notifyAll();
            }
        }
    }

    private static void settle(Display d) {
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
