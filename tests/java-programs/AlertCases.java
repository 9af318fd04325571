package javax.microedition.lcdui;

import com.vylo.midp.lcdui.AlertListener;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.vm.AppErrorListener;
import com.vylo.vm.AppErrorListeners;

import java.util.Hashtable;
import java.util.Vector;
import support.TestDisplay;

// Alerts with a recording peer on a Display started as the task manager
// starts one: DISMISS_COMMAND standing in for the application's commands,
// the time-out and when the Alert waits for the user, its content and
// indicator, the alert sounds, and timed Alerts shown through the Display
// (the recording peer hears them from the end of the switch on). The peer
// and the command listeners only record; the calls are printed here, in the
// order they came.
public class AlertCases implements Runnable {
    // A time-out counts whole ticks of 65.5 ms from the one under way, so
    // it may end most of a tick before 2000 ms.
    private static final long LOWER_BOUND_MS = 1900;

    private final Vector told = new Vector();
    private final Hashtable names = new Hashtable();
    private final Recorder recorder = new Recorder();
    private Display display;
    private Canvas next;

    // The label the form window shows on the command's soft key.
    static native String softKeyLabel(Command c);

    public void run() {
        AppErrorListeners.register(new AppErrorListener() {
            public void handle(Throwable t) {
                System.out.println("reported: " + t);
            }
        });
        display = TestDisplay.start();
        next = new Canvas() {
            protected void paint(Graphics g) {
            }
        };
        name(next, "Next");
        name(Alert.DISMISS_COMMAND, "DISMISS");
        commands();
        timeouts();
        content();
        indicators();
        sounds();
        timedThroughTheDisplay();
        shownTwice();
        endedEarly();
        listenerBackToNull();
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private Alert alert(String name) {
        Alert a = new Alert(name);
        name(a, name);
        UiAccess.setAlertListener(a, recorder);
        return a;
    }

    private void commands() {
        System.out.println("- commands");
        Command d = Alert.DISMISS_COMMAND;
        System.out.println("DISMISS_COMMAND: \"" + d.getLabel() + "\", type " + d.getCommandType() + ", priority "
                + d.getPriority());
        Alert a = alert("A");
        System.out.println("new: " + commandsOf(a) + ", timeout " + a.getTimeout() + ", default "
                + a.getDefaultTimeout() + ", " + a.getString() + ", " + a.getImage() + ", " + a.getType() + ", "
                + a.getIndicator());
        Command ok = command("Ok", Command.OK);
        a.addCommand(ok);
        a.addCommand(Alert.DISMISS_COMMAND);
        a.removeCommand(Alert.DISMISS_COMMAND);
        print("one of the application's: " + commandsOf(a));
        a.removeCommand(ok);
        print("removed again: " + commandsOf(a));
        try {
            a.addCommand(null);
        } catch (RuntimeException e) {
            print("addCommand (null): " + e + ", " + commandsOf(a));
        }
    }

    private void timeouts() {
        System.out.println("- time-out");
        Alert a = alert("A");
        int[] times = {2000, 2000, 0, -1, -2, 2000};
        for (int i = 0; i < times.length; i++) {
            try {
                a.setTimeout(times[i]);
                print("setTimeout (" + times[i] + "): " + a.getTimeout());
            } catch (RuntimeException e) {
                print("setTimeout (" + times[i] + "): " + e);
            }
        }
        a.addCommand(command("Ok", Command.OK));
        print("one command: " + a.getTimeout());
        a.addCommand(command("Cancel", Command.CANCEL));
        a.setTimeout(3000);
        print("two commands, then setTimeout (3000): " + a.getTimeout());
        Alert b = alert("B");
        b.setTimeout(2000);
        UiAccess.setContentScrolls(b);
        UiAccess.setContentScrolls(b);
        b.setTimeout(3000);
        print("content scrolls twice, then setTimeout (3000): " + b.getTimeout());
    }

    private void content() {
        System.out.println("- content");
        Alert a = alert("A");
        a.setString("text");
        a.setType(AlertType.WARNING);
        print("string and type: " + a.getString() + ", " + (a.getType() == AlertType.WARNING));
        Image mutable = Image.createImage(4, 4);
        Image immutable = Image.createImage(mutable);
        name(immutable, "immutable");
        a.setImage(immutable);
        a.setImage(immutable);
        print("the same immutable image twice");
        a.setImage(mutable);
        a.setImage(mutable);
        print("a mutable image twice, kept as given: " + (a.getImage() == mutable));
        a.setImage(null);
        a.setImage(null);
        print("null twice: " + a.getImage());
        Alert b = new Alert("B", "text", mutable, AlertType.INFO);
        System.out.println("constructed: " + b.getString() + ", " + (b.getImage() == mutable) + ", "
                + (b.getType() == AlertType.INFO));
    }

    private void indicators() {
        System.out.println("- indicator");
        Alert a = alert("A");
        Alert other = alert("Other");
        Gauge held = gauge("held", new Gauge(null, false, 10, 0));
        other.setIndicator(held);
        String[] cases = {"interactive", "labelled", "a Form's", "laid out", "with a command",
            "with a command listener", "of locked size", "another Alert's"};
        for (int i = 0; i < cases.length; i++) {
            Gauge g = new Gauge(i == 1 ? "label" : null, i == 0, 10, 0);
            switch (i) {
            case 2:
                new Form("F").append(g);
                break;
            case 3:
                g.setLayout(Item.LAYOUT_CENTER);
                break;
            case 4:
                g.addCommand(command("Go", Command.ITEM));
                break;
            case 5:
                g.setItemCommandListener(new ItemCommandListener() {
                    public void commandAction(Command c, Item item) {
                    }
                });
                break;
            case 6:
                g.setPreferredSize(10, 10);
                break;
            case 7:
                g = held;
                break;
            default:
                break;
            }
            try {
                a.setIndicator(g);
                print(cases[i] + ": taken");
            } catch (RuntimeException e) {
                print(cases[i] + ": " + e + ", indicator " + a.getIndicator());
            }
        }
        Gauge first = gauge("first", new Gauge(null, false, 10, 5));
        Gauge second = gauge("second", new Gauge(null, false, Gauge.INDEFINITE, Gauge.CONTINUOUS_RUNNING));
        a.setIndicator(first);
        a.setIndicator(first);
        print("first, twice: " + name(a.getIndicator()) + ", inside an Alert " + first.isInsideAlert());
        a.setIndicator(second);
        print("second: " + name(a.getIndicator()) + ", first inside an Alert " + first.isInsideAlert());
        a.setIndicator(null);
        print("none: " + a.getIndicator() + ", second inside an Alert " + second.isInsideAlert());
    }

    private void sounds() {
        System.out.println("- sounds");
        AlertType[] types = {AlertType.INFO, AlertType.WARNING, AlertType.ERROR, AlertType.ALARM,
            AlertType.CONFIRMATION, null, new AlertType()};
        StringBuffer codes = new StringBuffer("codes:");
        for (int i = 0; i < types.length; i++) {
            codes.append(' ').append(NativeLookAndFeel.alertTypeCode(types[i]));
        }
        System.out.println(codes.toString());
        System.out.println("INFO plays: " + AlertType.INFO.playSound(display) + ", one of the application's: "
                + types[6].playSound(display));
        try {
            AlertType.ERROR.playSound(null);
        } catch (RuntimeException e) {
            System.out.println("playSound (null): " + e);
        }
    }

    // ---------------------------------------------------------------- through the Display

    private void timedThroughTheDisplay() {
        System.out.println("- timed 2000 ms, the Alert's own listener");
        Alert t = alert("T");
        t.setTimeout(2000);
        print("timed: " + t.getTimeout());
        long start = System.currentTimeMillis();
        showAlert(t);
        waitFor("dismissed T by the time-out");
        System.out.println("after at least " + LOWER_BOUND_MS + " ms: "
                + (System.currentTimeMillis() - start >= LOWER_BOUND_MS));
        settle();
        print("current: " + name(display.getCurrent()));
        System.out.println("soft keys: \"" + softKeyLabel(Alert.DISMISS_COMMAND) + "\", \""
                + softKeyLabel(command("Ok", Command.OK)) + "\"");
    }

    private void shownTwice() {
        System.out.println("- timed 2000 ms, shown twice, the application's listener");
        Alert s = alert("S");
        s.addCommand(command("First", Command.OK));
        s.setTimeout(2000);
        s.setCommandListener(new Picker());
        print("timed: " + s.getTimeout() + ", " + commandsOf(s));
        for (int i = 0; i < 2; i++) {
            long start = System.currentTimeMillis();
            showAlert(s);
            waitFor("dismissed S by the time-out");
            System.out.println("after at least " + LOWER_BOUND_MS + " ms: "
                    + (System.currentTimeMillis() - start >= LOWER_BOUND_MS));
            settle();
            print("current: " + name(display.getCurrent()));
            display.setCurrent(next);
            settle();
        }
        print("back");
    }

    private void endedEarly() {
        System.out.println("- timed 2000 ms, hidden early; timed 2000 ms, a command picked early");
        Alert h = alert("H");
        h.setTimeout(2000);
        showAlert(h);
        settle();
        display.setCurrent(next);
        settle();
        Alert p = alert("P");
        p.setTimeout(2000);
        p.setCommandListener(new Picker());
        showAlert(p);
        settle();
        pickFirstCommand(p);
        try {
            Thread.sleep(2500);
        } catch (InterruptedException e) {
            throw new RuntimeException(e.toString());
        }
        settle();
        print("2500 ms later, current: " + name(display.getCurrent()));
        display.setCurrent(next);
        settle();
        print("back");
    }

    private void listenerBackToNull() {
        System.out.println("- setCommandListener (null)");
        Alert c = alert("C");
        c.setCommandListener(new Picker());
        showAlert(c);
        settle();
        pickFirstCommand(c);
        print("the application's listener, current: " + name(display.getCurrent()));
        c.setCommandListener(null);
        pickFirstCommand(c);
        settle();
        print("its own again, current: " + name(display.getCurrent()));
    }

    // The look-and-feel listens to the Alert it shows; the recorder takes
    // over once the switch is done, so it hears what follows it.
    private void showAlert(Alert a) {
        display.setCurrent(a, next);
        settle();
        UiAccess.setAlertListener(a, recorder);
    }

    // As the user would, on the display event thread.
    private void pickFirstCommand(final Alert a) {
        display.callSerially(new Runnable() {
            public void run() {
                UiAccess.fireCommandAction(a, UiAccess.getCommand(a, 0));
            }
        });
        settle();
    }

    // ---------------------------------------------------------------- helpers

    private Command command(String label, int type) {
        Command c = new Command(label, type, 1);
        name(c, label);
        return c;
    }

    private Gauge gauge(String name, Gauge g) {
        name(g, name);
        return g;
    }

    private void name(Object o, String name) {
        names.put(o, name);
    }

    private String name(Object o) {
        if (o == null) {
            return "null";
        }
        String name = (String) names.get(o);
        return name != null ? name : "?";
    }

    private String commandsOf(Displayable d) {
        StringBuffer b = new StringBuffer("[");
        for (int i = 0; i < d.getCommandCount(); i++) {
            b.append(i == 0 ? "" : ", ").append(name(d.getCommand(i)));
        }
        return b.append(']').toString();
    }

    // What the peer and the command listeners were told since, then the line.
    private void print(String line) {
        synchronized (told) {
            for (int i = 0; i < told.size(); i++) {
                System.out.println("  " + told.elementAt(i));
            }
            told.removeAllElements();
        }
        System.out.println(line);
    }

    private void tell(String call) {
        synchronized (told) {
            told.addElement(call);
            told.notifyAll();
        }
    }

    private void waitFor(String call) {
        synchronized (told) {
            while (!told.contains(call)) {
                try {
                    told.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
        }
    }

    private void settle() {
        TestDisplay.settle(display);
    }

    private final class Picker implements CommandListener {
        public void commandAction(Command c, Displayable d) {
            tell("commandAction " + name(c) + " on " + name(d));
        }
    }

    private final class Recorder implements AlertListener {
        public void setString(Alert a, String text) {
            tell("setString " + name(a) + " " + text);
        }

        public void setImage(Alert a, Image copy) {
            tell("setImage " + name(a) + " " + (copy == null ? "null" : names.get(copy) != null ? name(copy) : "a copy"));
        }

        public void setIndicator(Alert a, Gauge oldGauge, Gauge newGauge) {
            tell("setIndicator " + name(a) + " " + name(oldGauge) + " " + name(newGauge));
        }

        public void indicatorItem(Alert a, Gauge oldGauge, Gauge newGauge) {
            tell("indicatorItem " + name(a) + " " + name(oldGauge) + " " + name(newGauge));
        }

        public void setTimeout(Alert a, int timeout) {
            tell("setTimeout " + name(a) + " " + timeout);
        }

        public void setType(Alert a, AlertType type) {
            tell("setType " + name(a) + (type == AlertType.WARNING ? " WARNING" : " other"));
        }

        public void dismissed(Alert a, boolean byTimeout) {
            tell("dismissed " + name(a) + (byTimeout ? " by the time-out" : " by a command"));
        }

        public void shown(Display d, Displayable screen, Item focus) {
            tell("shown " + name(screen));
        }

        public void hidden(Display d, Displayable screen) {
            tell("hidden " + name(screen));
        }

        public void setTitle(Displayable screen, String title) {
            tell("setTitle " + name(screen) + " " + title);
        }

        public void setTicker(Displayable screen, Ticker ticker, String text) {
            tell("setTicker " + name(screen) + " " + text);
        }

        public void addCommand(Displayable screen, Command c) {
            tell("addCommand " + name(screen) + " " + name(c));
        }

        public void removeCommand(Displayable screen, Command c) {
            tell("removeCommand " + name(screen) + " " + name(c));
        }

        public void commandsChanged(Displayable screen) {
            tell("commandsChanged " + name(screen));
        }

        public void setCommandListener(Displayable screen, CommandListener listener) {
            tell("setCommandListener " + name(screen) + " " + (listener instanceof Picker ? "the application's"
                    : listener instanceof AlertCommandListener ? "its own" : "other"));
        }
    }
}
