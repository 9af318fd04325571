import com.vylo.midp.MIDletMap;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;
import javax.microedition.media.TimeBase;

// Player events and states on players without data ("device://tone" and
// "device://midi"): events come one at a time, in the order they were
// fired across players, in the creator's application context, past a
// listener that throws; the delivery thread ends when idle and comes back.
// Then the state checks and their exceptions.
public class PlayerEvents implements Runnable, PlayerListener {
    final StringBuffer log = new StringBuffer();
    int logged;
    boolean inside;
    boolean overlapped;
    Thread lastThread;
    MIDletMap expectedContext;
    boolean wrongContext;

    public void playerUpdate(Player player, String event, Object data) {
        synchronized (this) {
            if (inside) {
                overlapped = true;
            }
            inside = true;
        }
        Thread.yield();
        synchronized (this) {
            inside = false;
            if (MIDletMap.current() != expectedContext) {
                wrongContext = true;
            }
            lastThread = Thread.currentThread();
            log.append(logged == 0 ? "" : ", ").append(name(player)).append(' ').append(event);
            if (data instanceof Long || data == null) {
                log.append(' ').append(data);
            }
            logged++;
            notifyAll();
        }
    }

    Player tone;
    Player midi;

    String name(Player p) {
        return p == tone ? "tone" : p == midi ? "midi" : "other";
    }

    // Waits until n events were logged, then prints and clears the log.
    synchronized void expect(String title, int n) throws InterruptedException {
        long end = System.currentTimeMillis() + 30000;
        while (logged < n && System.currentTimeMillis() < end) {
            wait(200);
        }
        System.out.println(title + ": " + log);
        log.setLength(0);
        logged = 0;
    }

    static final class Thrower implements PlayerListener {
        int calls;

        public void playerUpdate(Player player, String event, Object data) {
            calls++;
            throw new RuntimeException("listener fails on " + event);
        }
    }

    static final String[] OPS = {"getContentType", "getTimeBase", "setMediaTime(0)", "getControl(VolumeControl)",
        "getControls", "setLoopCount(0)", "setLoopCount(-2)", "setLoopCount(-1)", "setTimeBase(null)",
        "setTimeBase(system)", "getControl(null)", "addPlayerListener(null)", "times", "setTimeBase(own)",
        "deallocate", "realize", "start"};

    static void attempt(String title, Player p, int op) {
        String result = "ok";
        try {
            switch (op) {
            case 0: p.getContentType(); break;
            case 1: p.getTimeBase(); break;
            case 2: p.setMediaTime(0); break;
            case 3: p.getControl("VolumeControl"); break;
            case 4: p.getControls(); break;
            case 5: p.setLoopCount(0); break;
            case 6: p.setLoopCount(-2); break;
            case 7: p.setLoopCount(-1); break;
            case 8: p.setTimeBase(null); break;
            case 9: p.setTimeBase(Manager.getSystemTimeBase()); break;
            case 10: p.getControl(null); break;
            case 11: p.addPlayerListener(null); break;
            case 12: result = "duration " + p.getDuration() + ", media time " + p.getMediaTime(); break;
            case 13: p.setTimeBase(p.getTimeBase()); break;
            case 14: p.deallocate(); break;
            case 15: p.realize(); break;
            default: p.start(); break;
            }
        } catch (Exception e) {
            result = e.getClass().getName() + " " + e.getMessage();
        }
        System.out.println("  " + title + ": " + result + " (state " + p.getState() + ")");
    }

    public void run() {
        try {
            steps();
        } catch (Exception e) {
            System.out.println("unexpected " + e);
        }
    }

    void steps() throws Exception {
        expectedContext = new MIDletMap(false);
        MIDletMap.setCurrent(expectedContext);
        tone = Manager.createPlayer("device://tone");
        midi = Manager.createPlayer("device://midi");
        Thrower thrower = new Thrower();
        tone.addPlayerListener(thrower);
        tone.addPlayerListener(this);
        midi.addPlayerListener(this);
        System.out.println("new player state " + tone.getState());
        // Back in another context: listeners still run in the creator's.
        MIDletMap.setCurrent(null);

        tone.start();
        midi.start();
        tone.start();
        expect("two players started", 6);
        System.out.println("states " + tone.getState() + " " + midi.getState() + ", thrower called " + thrower.calls
                + " times");

        tone.addPlayerListener(this);
        tone.start();
        expect("a listener added twice", 4);
        tone.removePlayerListener(this);
        tone.removePlayerListener(this);
        tone.removePlayerListener(thrower);

        Thread first = lastThread;
        Thread.sleep(3000);
        midi.start();
        expect("after three idle seconds", 2);
        System.out.println("a new delivery thread: " + (lastThread != first));

        tone.close();
        midi.close();
        midi.close();
        expect("closed twice", 1);
        System.out.println("states " + tone.getState() + " " + midi.getState() + ", events overlapped: " + overlapped
                + ", wrong context: " + wrongContext);

        Player fresh = Manager.createPlayer("device://tone");
        System.out.println("unrealized:");
        for (int op = 0; op <= 16; op++) {
            attempt(OPS[op], fresh, op);
        }
        System.out.println("started once:");
        for (int op = 0; op <= 16; op++) {
            attempt(OPS[op], fresh, op);
        }
        fresh.close();
        System.out.println("closed:");
        for (int op = 0; op <= 16; op++) {
            attempt(OPS[op], fresh, op);
        }
        System.out.println("closed state " + fresh.getState());

        TimeBase tb = Manager.getSystemTimeBase();
        long t = tb.getTime();
        System.out.println("system time base: same object " + (tb == Manager.getSystemTimeBase()) + ", microseconds "
                + (t % 1000 == 0 && t / 1000 > 1700000000000L));
        try {
            Manager.playTone(128, 100, 50);
        } catch (IllegalArgumentException e) {
            System.out.println("playTone(128, 100, 50): " + e.getMessage());
        }
        try {
            Manager.playTone(60, 0, 50);
        } catch (IllegalArgumentException e) {
            System.out.println("playTone(60, 0, 50): " + e.getMessage());
        }
    }
}
