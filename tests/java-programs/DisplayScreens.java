package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.midp.lcdui.NetworkIndicator;
import com.vylo.midp.lcdui.NetworkIndicatorHandler;
import com.vylo.vm.AppErrorListener;
import com.vylo.vm.AppErrorListeners;

import javax.microedition.midlet.MIDlet;
import support.TestDisplay;

// The Display: getDisplay's checks, switches applied later on the event
// thread, serial calls, the queries, the notifications of show and hide
// through every change of place, commands, tickers, size changes, the
// device feedback and the network indicator's route.
public class DisplayScreens implements Runnable {
    private final Object lock = new Object();
    private final StringBuffer notices = new StringBuffer();
    private Display display;

    public void run() {
        AppErrorListeners.register(new AppErrorListener() {
            public void handle(Throwable t) {
                System.out.println("reported: " + t);
            }
        });
        getDisplayChecks();
        display = Display.createDisplay(null, null);
        UiAccess.resetDisplayFlag(display);
        UiAccess.control(display, true);
        System.out.println("getDisplay: " + (Display.getDisplay(new TestMIDlet()) == display));
        Display.activate(display);
        switches();
        serialCalls();
        queries();
        alternation();
        commands();
        tickers();
        sizeChanges();
        feedback();
        networkIndicator();
        nullTargets();
        lookAndFeels();
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private void getDisplayChecks() {
        try {
            Display.getDisplay(null);
        } catch (RuntimeException e) {
            System.out.println("getDisplay (null): " + e);
        }
        try {
            Display.getDisplay(new TestMIDlet());
        } catch (RuntimeException e) {
            System.out.println("getDisplay before any Display: " + e);
        }
    }

    private void switches() {
        RecordingScreen a = new RecordingScreen("A");
        RecordingScreen b = new RecordingScreen("B");
        // Both under one hold of the lock: the event thread's switch, which
        // takes it, then sees only the second request.
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(a);
            display.setCurrent(b);
        }
        settle();
        System.out.println("current: " + display.getCurrent());
        System.out.println("- the current screen again");
        setCurrent(b);
        settle();
        System.out.println("- null");
        setCurrent(null);
        settle();
        System.out.println("current: " + display.getCurrent());
    }

    private void serialCalls() {
        final StringBuffer order = new StringBuffer();
        synchronized (UiAccess.getLCDUILock()) {  // the runner waits until all are queued
            for (int i = 0; i < 33; i++) {
                final int n = i;
                display.callSerially(new Runnable() {
                    public void run() {
                        order.append(n).append(' ');
                    }
                });
            }
            System.out.println("33 queued, array of " + display.incomingCapacity());
        }
        settle();
        System.out.println("ran: " + order);
        display.callSerially(new Runnable() {
            public void run() {
                throw new IllegalStateException("serial call failed");
            }
        });
        display.callSerially(new Runnable() {
            public void run() {
                System.out.println("the next serial call ran");
            }
        });
        settle();
    }

    private void queries() {
        try {
            display.getColor(6);
        } catch (RuntimeException e) {
            System.out.println("getColor (6): " + e);
        }
        try {
            display.getBestImageWidth(0);
        } catch (RuntimeException e) {
            System.out.println("getBestImageWidth (0): " + e);
        }
        System.out.println("getColor (1): 0x" + Integer.toHexString(display.getColor(1))
                + ", getBestImageWidth (1): " + display.getBestImageWidth(1) + ", getBestImageHeight (3): "
                + display.getBestImageHeight(3) + ", getBorderStyle: " + display.getBorderStyle(false) + " "
                + display.getBorderStyle(true));
        System.out.println("numColors " + display.numColors() + ", isColor " + display.isColor()
                + ", alpha levels " + display.numAlphaLevels());
    }

    // Show and hide alternate however the Display comes and goes, a switch
    // while the Display is covered included.
    private void alternation() {
        RecordingScreen c = new RecordingScreen("C");
        RecordingScreen d = new RecordingScreen("D");
        setCurrent(c);
        settle();
        notices.setLength(0);
        UiAccess.setObscured(display, true);
        setCurrent(d);
        settle();
        UiAccess.setObscured(display, true);
        UiAccess.setObscured(display, false);
        Display.deactivate(display);
        Display.activate(display);
        Display.deactivate(display);
        Display.activate(display);
        System.out.println("obscure, switch, obscure, uncover, deactivate, activate, deactivate, activate: "
                + notices);
    }

    private void commands() {
        int[][] cases = {{0, 1}, {9, 1}, {1, -5}, {8, 0}};
        for (int i = 0; i < cases.length; i++) {
            try {
                Command c = new Command("c", cases[i][0], cases[i][1]);
                System.out.println("Command type " + cases[i][0] + ", priority " + cases[i][1] + ": made, priority "
                        + c.getPriority());
            } catch (RuntimeException e) {
                System.out.println("Command type " + cases[i][0] + ", priority " + cases[i][1] + ": " + e);
            }
        }
        try {
            new Command(null, 0, 1);
        } catch (RuntimeException e) {
            System.out.println("Command with a null label and type 0: " + e);
        }
        RecordingScreen s = new RecordingScreen("E");
        s.peer = new RecordingPeer();
        Command ok = new Command("OK", Command.OK, 1);
        s.addCommand(ok);
        s.addCommand(ok);
        s.removeCommand(new Command("other", Command.BACK, 1));
        s.removeCommand(null);
        System.out.println("commands after adding one twice: " + s.getCommandCount() + "; peer told: " + s.peer);
        s.setCommandListener(new CommandListener() {
            public void commandAction(Command c, Displayable screen) {
                throw new RuntimeException("commandAction failed on " + c.getLabel());
            }
        });
        UiAccess.fireCommandAction(s, ok);
        System.out.println("after a throwing commandAction");
    }

    private void tickers() {
        RecordingScreen current = new RecordingScreen("F");
        RecordingScreen other = new RecordingScreen("G");
        current.peer = new RecordingPeer();
        other.peer = new RecordingPeer();
        Ticker shared = new Ticker("one");
        Ticker own = new Ticker("two");
        other.setTicker(own);
        current.setTicker(shared);
        setCurrent(current);
        settle();
        current.peer.calls.setLength(0);
        other.peer.calls.setLength(0);
        own.setString("two changed");
        shared.setString("one changed");
        System.out.println("ticker of another screen told: \"" + other.peer + "\"; of the current one told: \""
                + current.peer + "\"; text " + own.getString());
        try {
            new Ticker(null);
        } catch (RuntimeException e) {
            System.out.println("Ticker (null): " + e);
        }
    }

    private void sizeChanges() {
        RecordingScreen hidden = new RecordingScreen("H");
        UiAccess.fireSizeChanged(hidden, 100, 50);
        UiAccess.fireSizeChanged(hidden, 120, 60);
        notices.setLength(0);
        setCurrent(hidden);
        settle();
        Display.deactivate(display);
        Display.activate(display);
        System.out.println("size changes while hidden, show, hide, show: " + notices);
        UiAccess.fireSizeChanged(hidden, 130, 70);
        System.out.println("while shown: " + notices);
    }

    private void feedback() {
        clearVibrator();
        long start = System.currentTimeMillis();
        boolean answer = display.vibrate(500);
        boolean on = vibratorOn();
        while (vibratorOn() && System.currentTimeMillis() - start < 60000) {
            sleep(20);
        }
        int lasted = lastVibrationMillis();
        System.out.println("vibrate (500): " + answer + ", on at once " + on + ", off no sooner than 500 ms: "
                + (lasted >= 500));
        System.out.println("vibrate (0) after vibrate (5000): " + display.vibrate(5000) + " " + display.vibrate(0)
                + ", on " + vibratorOn());
        System.out.println("flashBacklight (100): " + display.flashBacklight(100));
        try {
            display.vibrate(-1);
        } catch (RuntimeException e) {
            System.out.println("vibrate (-1): " + e);
        }
        Display.deactivate(display);
        System.out.println("vibrate (500) from the background: " + display.vibrate(500) + ", on " + vibratorOn());
        Display.activate(display);
    }

    private void networkIndicator() {
        NetworkIndicatorHandler handler = new NetworkIndicatorHandler();
        handler.event(NetworkIndicatorHandler.CHANNEL, 0, new Object[] {new int[] {1}, new int[] {2}}, 0);
        System.out.println("foreground target told: " + NetworkIndicator.getTarget().updateCount());
        Display.deactivate(display);
        System.out.println("target in the background: " + NetworkIndicator.getTarget());
        handler.event(NetworkIndicatorHandler.CHANNEL, 0, new Object[] {new int[] {3}, new int[] {4}}, 0);
        Display.activate(display);
    }

    // A second look-and-feel is refused and its channel use given back; the
    // Display's own is given back when it lets go of it.
    private void lookAndFeels() {
        int users = NativeLookAndFeel.upcallChannelUsers();
        NativeLookAndFeel second = new NativeLookAndFeel();
        try {
            display.setLookAndFeel(second);
        } catch (RuntimeException e) {
            System.out.println("a second look-and-feel: " + e + "; channel users " + users + " -> "
                    + NativeLookAndFeel.upcallChannelUsers());
        }
        try {
            display.setLookAndFeel(null);
        } catch (RuntimeException e) {
            System.out.println("no look-and-feel: " + e);
        }
        UiAccess.control(display, false);
        System.out.println("control (false): channel users " + NativeLookAndFeel.upcallChannelUsers()
                + ", look-and-feel " + display.getLookAndFeel());
    }

    // Each call-through refuses a null target before it looks at anything else.
    private void nullTargets() {
        Runnable[] calls = {
            new Runnable() { public void run() { UiAccess.setObscured(null, true); } },
            new Runnable() { public void run() { UiAccess.requestCallSerially(null, null); } },
            new Runnable() { public void run() { UiAccess.control(null, true); } },
            new Runnable() { public void run() { UiAccess.resetDisplayFlag(null); } },
            new Runnable() { public void run() { UiAccess.refresh(null); } },
            new Runnable() { public void run() { UiAccess.schedule(null, null, -1); } },
            new Runnable() { public void run() { UiAccess.fireCommandAction((Displayable) null, null); } },
            new Runnable() { public void run() { UiAccess.getCommand((Displayable) null, -1); } },
            new Runnable() { public void run() { UiAccess.fireSizeChanged((Displayable) null, -1, -1); } },
            new Runnable() { public void run() { UiAccess.addCommands(null, null); } },
            new Runnable() { public void run() { UiAccess.getData((Command) null); } },
        };
        StringBuffer answers = new StringBuffer();
        for (int i = 0; i < calls.length; i++) {
            try {
                calls[i].run();
                answers.append("returned ");
            } catch (NullPointerException e) {
                answers.append("NPE ");
            } catch (RuntimeException e) {
                answers.append(e).append(' ');
            }
        }
        System.out.println("null targets: " + answers);
    }

    // Waits until the serial calls posted so far have run.
    // Under the LCDUI lock: the switch, which takes that lock, runs only after
    // the call has printed its own line (the task manager's request).
    private void setCurrent(Displayable d) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(d);
        }
    }

    private void settle() {
        TestDisplay.settle(display);
    }

    private static void sleep(int ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            // not interrupted here
        }
    }

    private static native void clearVibrator();

    private static native boolean vibratorOn();

    private static native int lastVibrationMillis();

    // A Form to the look-and-feel, which shows only the kinds it knows; its
    // changes go to the recording peer all the same.
    private final class RecordingScreen extends Form {
        private final String name;
        RecordingPeer peer;

        RecordingScreen(String name) {
            super(name);
            this.name = name;
        }

        void show() {
            System.out.println(name + " show");
            notices.append(name).append(" show, ");
            super.show();
        }

        void hide() {
            System.out.println(name + " hide");
            notices.append(name).append(" hide, ");
            super.hide();
        }

        protected void sizeChanged(int w, int h) {
            System.out.println(name + " sizeChanged " + w + " x " + h);
            notices.append(name).append(" size ").append(w).append('x').append(h).append(", ");
        }

        DisplayableListener getDisplayableListener() {
            return peer;
        }

        public String toString() {
            return name;
        }
    }

    private static final class RecordingPeer implements DisplayableListener {
        final StringBuffer calls = new StringBuffer();

        public void shown(Display d, Displayable screen, Item focus) {
            calls.append("shown ");
        }

        public void hidden(Display d, Displayable screen) {
            calls.append("hidden ");
        }

        public void setTitle(Displayable screen, String title) {
            calls.append("setTitle ");
        }

        public void setTicker(Displayable screen, Ticker ticker, String text) {
            calls.append("setTicker ").append(text).append(' ');
        }

        public void addCommand(Displayable screen, Command c) {
            calls.append("addCommand ").append(c.getLabel()).append(' ');
        }

        public void removeCommand(Displayable screen, Command c) {
            calls.append("removeCommand ");
        }

        public void commandsChanged(Displayable screen) {
            calls.append("commandsChanged ");
        }

        public void setCommandListener(Displayable screen, CommandListener listener) {
            calls.append("setCommandListener ");
        }

        public String toString() {
            return calls.toString().trim();
        }
    }

    private static final class TestMIDlet extends MIDlet {
        protected void startApp() {
        }

        protected void pauseApp() {
        }

        protected void destroyApp(boolean unconditional) {
        }
    }
}
