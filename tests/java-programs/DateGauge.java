import java.util.Calendar;
import java.util.Date;
import java.util.TimeZone;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.UiAccess;
import com.vylo.midp.MIDPToolkit;
import support.TestDisplay;

// DateFields and Gauges in the form window, one screen per case named by
// -DDateGauge.case (date_gauge_custom.sh plays input on them and takes
// shots):
//   dates     DateFields of the three modes, one without a date and one at
//             new Date(0); "Save" prints every date, the second command
//             runs the next step: setInputMode and setDate(null) on the
//             field without a date, setDate(null) on a field that has one,
//             then setDate(new Date(0)) on it
//   datebad   DateFields at Long.MIN_VALUE, Long.MAX_VALUE and before 1601
//   gauges    interactive gauges (maxima 10, 100000 and Integer.MAX_VALUE)
//             and a non-interactive one; "Save" prints every value
//   activity  indefinite gauges in each of the four states; "Step" sets
//             INCREMENTAL_UPDATING again, the second command runs the next
//             step (the running gauge stopped, a definite gauge switched to
//             INDEFINITE and back)
//   focus     three forms in turn, each giving the focus to its first item
//             the user can act on: two DateFields (the first), a gauge
//             below display items, a DateField between gauges; the second
//             command shows the next form
//   alert     an Alert with an indefinite indicator; after it shows, the
//             program makes the first -DDateGauge.steps (0 to 3) of these
//             steps: the indicator replaced, removed, set again (a command
//             would dismiss the Alert, so the steps come without input)
// Without the property the same screens are shown and changed by the
// program, without input. With -DDateGauge.hold=true the screen stays until
// the window closes. Commands, item state changes and values are printed;
// dates as their UTC fields and milliseconds.
public class DateGauge implements Runnable, CommandListener, ItemStateListener {
    private static final long FEB_13_2009 = 1234483200000L;      // 2009-02-13 00:00:00 UTC
    private static final long TWELVE_34 = 45240000L;             // 1970-01-01 12:34:00 UTC
    private static final long FEB_13_2009_LATE = 1234567890000L;  // 2009-02-13 23:31:30 UTC
    private static final String[] INDICATOR_STEPS = {"Replace", "Remove", "Set"};

    private Display display;
    private final Item[] items = new Item[6];
    private String[] steps;
    private int step;
    private Alert alert;

    public void run() {
        new MIDPToolkit() {  // as for a MIDlet: the window's refresh reaches the Display
        };
        display = TestDisplay.start();
        String name = System.getProperty("DateGauge.case");
        if (name == null) {
            withoutInput();
        } else if (name.equals("dates")) {
            show(dates());
        } else if (name.equals("datebad")) {
            show(badDates());
        } else if (name.equals("gauges")) {
            show(gauges());
        } else if (name.equals("activity")) {
            show(activity());
        } else if (name.equals("focus")) {
            show(focusForm(0));
        } else if (name.equals("alert")) {
            show(alert());
            String count = System.getProperty("DateGauge.steps");
            int steps = count == null ? 0 : Integer.parseInt(count);
            for (int i = 0; i < steps; i++) {
                indicator(INDICATOR_STEPS[i]);
                settle();
            }
        } else {
            System.out.println("no case " + name);
        }
        if (name != null) {
            System.out.println("shown");
        }
        if ("true".equals(System.getProperty("DateGauge.hold"))) {
            Object held = new Object();
            synchronized (held) {  // until the window is closed
                try {
                    held.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
        }
        System.exit(0);  // the event thread never ends by itself
    }

    // ---------------------------------------------------------------- screens

    private Form dates() {
        Form f = form("Dates", new Item[] {
                dateField("Date", DateField.DATE, new Date(FEB_13_2009)),
                dateField("Time", DateField.TIME, new Date(TWELVE_34)),
                dateField("Both", DateField.DATE_TIME, new Date(FEB_13_2009_LATE)),
                dateField("None", DateField.DATE_TIME, null),
                dateField("Zero", DateField.DATE_TIME, new Date(0))});
        f.addCommand(new Command("Save", Command.OK, 1));
        steps(f, new String[] {"Mode", "Clear", "Zero"});
        return f;
    }

    private Form badDates() {
        Form f = form("Bad dates", new Item[] {
                dateField("Min", DateField.DATE_TIME, new Date(Long.MIN_VALUE)),
                dateField("Max", DateField.DATE_TIME, new Date(Long.MAX_VALUE)),
                dateField("Min time", DateField.TIME, new Date(Long.MIN_VALUE)),
                dateField("Before 1601", DateField.DATE_TIME, new Date(-12000000000000L))});
        f.addCommand(new Command("Save", Command.OK, 1));
        return f;
    }

    private Form gauges() {
        Form f = form("Gauges", new Item[] {
                new Gauge("Level", true, 10, 8),
                new Gauge("Progress", false, 100, 30),
                new Gauge("Large", true, 100000, 0),
                new Gauge("Huge", true, Integer.MAX_VALUE, Integer.MAX_VALUE)});
        f.addCommand(new Command("Save", Command.OK, 1));
        return f;
    }

    private Form activity() {
        Form f = form("Activity", new Item[] {
                new Gauge("Idle", false, Gauge.INDEFINITE, Gauge.CONTINUOUS_IDLE),
                new Gauge("Steps", false, Gauge.INDEFINITE, Gauge.INCREMENTAL_IDLE),
                new Gauge("Updating", false, Gauge.INDEFINITE, Gauge.INCREMENTAL_UPDATING),
                new Gauge("Running", false, Gauge.INDEFINITE, Gauge.CONTINUOUS_RUNNING),
                new Gauge("Task", false, 50, 20)});
        f.addCommand(new Command("Step", Command.OK, 1));
        steps(f, new String[] {"Stop", "Indefinite", "Updating", "Definite"});
        return f;
    }

    private Form focusForm(int n) {
        Form f;
        if (n == 0) {
            f = form("Two dates", new Item[] {
                    dateField("Start", DateField.DATE, new Date(FEB_13_2009)),
                    dateField("End", DateField.DATE, new Date(FEB_13_2009))});
        } else if (n == 1) {
            f = form("Gauge below", new Item[] {
                    new Gauge("Shown", false, 10, 4),
                    new Gauge("Level", true, 10, 6),
                    dateField("Date", DateField.DATE, new Date(FEB_13_2009))});
        } else {
            f = form("Date between", new Item[] {
                    new Gauge("Shown", false, 10, 4),
                    dateField("Date", DateField.DATE, new Date(FEB_13_2009)),
                    new Gauge("Level", true, 10, 6)});
        }
        f.addCommand(new Command("Save", Command.OK, 1));
        if (n < 2) {
            f.addCommand(new Command(n == 0 ? "Second" : "Third", Command.SCREEN, 1));
        }
        return f;
    }

    private Alert alert() {
        clearItems();
        alert = new Alert("Busy", "Working on it", null, null);
        alert.setTimeout(Alert.FOREVER);
        alert.setIndicator(new Gauge(null, false, Gauge.INDEFINITE, Gauge.CONTINUOUS_IDLE));
        return alert;
    }

    private Form form(String title, Item[] list) {
        Form f = new Form(title, list);
        clearItems();
        System.arraycopy(list, 0, items, 0, list.length);
        f.setItemStateListener(this);
        f.setCommandListener(this);
        return f;
    }

    private void clearItems() {
        for (int i = 0; i < items.length; i++) {
            items[i] = null;
        }
    }

    private static DateField dateField(String label, int mode, Date date) {
        DateField f = new DateField(label, mode);
        if (date != null) {
            f.setDate(date);
        }
        return f;
    }

    // The second soft key runs the steps in turn, its label naming the next.
    private void steps(Form s, String[] names) {
        steps = names;
        step = 0;
        s.addCommand(new Command(names[0], Command.SCREEN, 1));
    }

    // ---------------------------------------------------------------- input

    // The item whose value a command commits reports it through
    // itemStateChanged, a serial call made when the commit comes, just
    // before the command: the command's work waits behind it, so that the
    // change is printed first whichever way the two were queued.
    public void commandAction(final Command c, final Displayable d) {
        display.callSerially(new Runnable() {
            public void run() {
                command(c, d);
            }
        });
    }

    private void command(Command c, Displayable d) {
        String label = c.getLabel();
        System.out.println("command " + label);
        if (label.equals("Save")) {
            printItems();
            return;
        }
        if (label.equals("Second") || label.equals("Third")) {
            display.setCurrent(focusForm(label.equals("Second") ? 1 : 2));
            return;
        }
        if (label.equals("Step")) {
            gauge("Updating").setValue(Gauge.INCREMENTAL_UPDATING);
            printItem(gauge("Updating"));
            return;
        }
        runStep(label);
        if (step + 1 < steps.length) {
            d.removeCommand(c);
            d.addCommand(new Command(steps[++step], Command.SCREEN, 1));
        }
    }

    // A gauge's value is read when the listener runs, which may be after
    // later changes, so only its label is printed (the form trace holds the
    // values each change posted); a date field changes once per commit.
    public void itemStateChanged(Item item) {
        if (item instanceof Gauge) {
            System.out.println("changed " + item.getLabel());
        } else {
            System.out.print("changed ");
            printItem(item);
        }
    }

    private void runStep(String label) {
        if (label.equals("Mode")) {
            date("None").setInputMode(DateField.DATE);
            printItem(date("None"));
        } else if (label.equals("Clear")) {
            date("None").setDate(null);
            date("Both").setDate(null);
            printItem(date("None"));
            printItem(date("Both"));
        } else if (label.equals("Zero")) {
            date("Both").setDate(new Date(0));
            printItem(date("Both"));
        } else if (label.equals("Stop")) {
            gauge("Running").setValue(Gauge.CONTINUOUS_IDLE);
            printItem(gauge("Running"));
        } else if (label.equals("Indefinite")) {
            gauge("Task").setMaxValue(Gauge.INDEFINITE);
            printItem(gauge("Task"));
        } else if (label.equals("Updating")) {
            gauge("Task").setValue(Gauge.INCREMENTAL_UPDATING);
            printItem(gauge("Task"));
        } else if (label.equals("Definite")) {
            gauge("Task").setMaxValue(30);
            gauge("Task").setValue(12);
            printItem(gauge("Task"));
        }
    }

    // Replace: a gauge of 3 of 10 in place of the one shown; Remove: none;
    // Set: a gauge of 7 of 10.
    private void indicator(String step) {
        if (step.equals("Replace")) {
            alert.setIndicator(new Gauge(null, false, 10, 3));
        } else if (step.equals("Set")) {
            alert.setIndicator(new Gauge(null, false, 10, 7));
        } else {
            alert.setIndicator(null);
        }
        Gauge g = alert.getIndicator();
        System.out.println("indicator " + (g == null ? "none" : g.getValue() + "/" + g.getMaxValue()));
    }

    // ---------------------------------------------------------------- without input

    // The cases' changes made by the program on shown screens: what the
    // fields and gauges hold after each.
    private void withoutInput() {
        show(dates());
        runStep("Mode");
        runStep("Clear");
        date("None").setInputMode(DateField.TIME);
        printItem(date("None"));
        runStep("Zero");
        date("Date").setDate(new Date(FEB_13_2009 + 12 * 3600000L));  // a time of day in a DATE field is dropped
        printItem(date("Date"));
        date("Time").setInputMode(DateField.DATE_TIME);
        printItem(date("Time"));
        settle();

        show(badDates());
        printItems();
        date("Max").setDate(new Date(Long.MIN_VALUE));
        date("Min").setDate(new Date(Long.MAX_VALUE));
        printItems();
        settle();

        show(gauges());
        gauge("Level").setValue(12);
        gauge("Large").setValue(-3);
        gauge("Huge").setMaxValue(100);
        printItems();
        settle();

        show(activity());
        for (int i = 0; i < steps.length; i++) {
            runStep(steps[i]);
        }
        gauge("Updating").setValue(Gauge.INCREMENTAL_UPDATING);
        try {
            gauge("Idle").setValue(4);
        } catch (IllegalArgumentException e) {
            System.out.println("Idle setValue (4): " + e);
        }
        printItems();
        settle();

        show(alert());
        indicator("Replace");
        indicator("Set");
        indicator("Remove");
        indicator("Remove");
        indicator("Set");
        settle();
        System.out.println("done");
    }

    // ---------------------------------------------------------------- printing

    private void printItems() {
        for (int i = 0; i < items.length && items[i] != null; i++) {
            System.out.print("  ");
            printItem(items[i]);
        }
    }

    private static void printItem(Item item) {
        if (item instanceof DateField) {
            System.out.println(item.getLabel() + " " + show(((DateField) item).getDate()));
        } else {
            Gauge g = (Gauge) item;
            System.out.println(g.getLabel() + " " + g.getValue() + "/" + g.getMaxValue());
        }
    }

    // "yyyy-mm-dd hh:mm:ss (milliseconds)" in UTC, or null.
    private static String show(Date d) {
        if (d == null) {
            return "null";
        }
        Calendar c = Calendar.getInstance(TimeZone.getTimeZone("GMT"));
        c.setTime(d);
        return c.get(Calendar.YEAR) + "-" + two(c.get(Calendar.MONTH) + 1) + "-" + two(c.get(Calendar.DAY_OF_MONTH)) + " "
                + two(c.get(Calendar.HOUR_OF_DAY)) + ":" + two(c.get(Calendar.MINUTE)) + ":"
                + two(c.get(Calendar.SECOND)) + " (" + d.getTime() + ")";
    }

    private static String two(int n) {
        return n < 10 ? "0" + n : String.valueOf(n);
    }

    private Item item(String label) {
        for (int i = 0; i < items.length && items[i] != null; i++) {
            if (label.equals(items[i].getLabel())) {
                return items[i];
            }
        }
        throw new RuntimeException("no item " + label);
    }

    private DateField date(String label) {
        return (DateField) item(label);
    }

    private Gauge gauge(String label) {
        return (Gauge) item(label);
    }

    private void show(Displayable d) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(d);
        }
        settle();
    }

    private void settle() {
        TestDisplay.settle(display);
        TestDisplay.settle(display);
    }
}
