package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import java.util.Vector;
import support.TestDisplay;

// A Form, a List, a TextBox and an Alert shown in turn through the
// look-and-feel: every screen, item and command of the shown screen has an
// Integer id in its peer data under which its map holds it, the objects of
// the screen before have none, a Command shared by two screens gets a new
// id, the same screen again keeps its ids, the background empties the
// window and the foreground shows the screen with fresh ids, and a screen
// of no known kind is refused. Changes made while a screen is shown pass
// to the form window (form_trace.sh reads them in the trace, between the
// titles "mark ...").
public class LookAndFeelScreens implements Runnable {
    private Display display;
    private NativeLookAndFeel lf;

    public void run() {
        display = TestDisplay.start();
        lf = display.getLookAndFeel();
        Command exit = new Command("Exit", Command.EXIT, 1);
        Command shared = new Command("Shared", Command.SCREEN, 2);
        Command open = new Command("Open", Command.ITEM, 1);

        Form form = new Form("Form");
        StringItem label = new StringItem("Label", "text");
        label.addCommand(open);
        label.setDefaultCommand(open);
        Gauge gauge = new Gauge("Gauge", true, 100, 50);
        TextField text = new TextField("Text", "abc", 20, TextField.ANY);
        DateField date = new DateField("Date", DateField.DATE);
        form.append(label);
        form.append(gauge);
        form.append(text);
        form.append(date);
        form.addCommand(exit);
        form.addCommand(shared);

        List list = new List("List", Choice.IMPLICIT, new String[] {"a", "b", "c", "d", "e"}, null);
        list.addCommand(new Command("Back", Command.BACK, 1));
        list.addCommand(shared);
        TextBox box = new TextBox("Box", "hello", 50, TextField.ANY);
        box.addCommand(shared);
        box.addCommand(exit);
        Alert alert = new Alert("Alert", "text", null, AlertType.INFO);
        Gauge indicator = new Gauge(null, false, Gauge.INDEFINITE, Gauge.CONTINUOUS_RUNNING);
        alert.setIndicator(indicator);
        alert.setTimeout(Alert.FOREVER);

        show("Form", form);
        mark("form changes");
        synchronized (UiAccess.getLCDUILock()) {
            gauge.setMaxValue(10);
            date.setInputMode(DateField.TIME);
            date.setDate(null);
            form.delete(2);
        }
        mark("form changed");
        System.out.println("deleted item: " + text.getData() + "; gauge " + gauge.getValue() + " of "
                + gauge.getMaxValue());
        Object[] formObjects = {form, label, gauge, date, exit, shared, open};

        show("List", list);
        System.out.println("the Form's objects after the List: " + peers(formObjects));
        mark("list changes");
        synchronized (UiAccess.getLCDUILock()) {
            list.deleteAll();
        }
        mark("list changed");
        System.out.println("list size " + list.size());

        show("TextBox", box);
        show("Alert", alert);
        mark("alert changes");
        synchronized (UiAccess.getLCDUILock()) {
            alert.setIndicator(new Gauge(null, false, 10, 3));
            alert.setIndicator(null);
            alert.setIndicator(indicator);
        }
        mark("alert changed");

        Object before = alert.getData();
        synchronized (UiAccess.getLCDUILock()) {
            lf.setCurrent(display, alert);
        }
        System.out.println("the same screen again keeps its id: " + (alert.getData() == before));

        UiAccess.deactivate(display);
        System.out.println("background: shown " + lf.getShownDisplayable() + ", alert id " + alert.getData()
                + ", indicator id " + indicator.getData());
        UiAccess.activate(display);
        TestDisplay.settle(display);
        System.out.println("foreground again: shown " + name(lf.getShownDisplayable()) + ", id " + alert.getData());
        check("Alert", alert);

        Odd odd = new Odd();
        synchronized (UiAccess.getLCDUILock()) {
            try {
                lf.setCurrent(display, odd);
                System.out.println("an odd screen taken");
            } catch (IllegalArgumentException e) {
                System.out.println("an odd screen: " + e.getClass().getName() + " " + e.getMessage() + ", shown "
                        + (lf.getShownDisplayable() == odd ? "the odd one" : "another") + ", alert id "
                        + alert.getData());
            }
        }
        show("Form", form);
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private void show(String name, Displayable d) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(d);
        }
        TestDisplay.settle(display);
        check(name, d);
    }

    // Titles the trace shows, so that a script can find what lies between.
    private void mark(String what) {
        Displayable d = lf.getShownDisplayable();
        synchronized (UiAccess.getLCDUILock()) {
            String title = d.getTitle();
            d.setTitle("mark " + what);
            d.setTitle(title);
        }
    }

    // The shown screen's objects against the maps; screen ids of the
    // counter kinds and command ids are printed, item ids are not (they are
    // addresses of native parts).
    private void check(String name, Displayable d) {
        StringBuffer line = new StringBuffer(name).append(": ");
        line.append(lf.getShownDisplayable() == d ? "shown" : "not shown");
        Integer id = (Integer) d.getData();
        line.append(", screen ").append(id == null ? "no id" : lf.getDisplayable(id.intValue()) == d ? "mapped" : "astray");
        if (!(d instanceof List) && !(d instanceof TextBox) && id != null) {
            line.append(' ').append(id);
        }
        line.append(", commands");
        for (int i = 0; i < d.getCommandCount(); i++) {
            Command c = d.getCommand(i);
            line.append(' ').append(c.getLabel()).append(' ').append(commandId(c));
        }
        Vector items = new Vector();
        if (d instanceof Form) {
            Form f = (Form) d;
            for (int i = 0; i < f.size(); i++) {
                items.addElement(f.get(i));
            }
        } else if (d instanceof Alert && ((Alert) d).getIndicator() != null) {
            items.addElement(((Alert) d).getIndicator());
        }
        if (!items.isEmpty()) {
            int mapped = 0;
            for (int i = 0; i < items.size(); i++) {
                Item item = (Item) items.elementAt(i);
                Integer itemId = (Integer) item.getData();
                if (itemId != null && lf.getItem(itemId.intValue()) != null
                        && lf.getItem(itemId.intValue()).getData().equals(itemId)) {
                    mapped++;
                }
                for (int k = 0; k < item.getCommandCount(); k++) {
                    Command c = item.getCommand(k);
                    line.append(", item command ").append(c.getLabel()).append(' ').append(commandId(c));
                }
            }
            line.append(", items with ids under their map keys ").append(mapped).append(" of ").append(items.size());
        }
        System.out.println(line.toString());
    }

    private String commandId(Command c) {
        Integer id = (Integer) c.getData();
        if (id == null) {
            return "no id";
        }
        return lf.getCommand(id.intValue()) == c ? id.toString() : id + " astray";
    }

    private static String peers(Object[] objects) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < objects.length; i++) {
            Object o = objects[i];
            Object data = o instanceof Displayable ? ((Displayable) o).getData()
                    : o instanceof Item ? ((Item) o).getData() : ((Command) o).getData();
            b.append(i == 0 ? "" : " ").append(data);
        }
        return b.toString();
    }

    private static String name(Displayable d) {
        return d == null ? "nothing" : d.getTitle();
    }

    // A screen of a kind the form window does not know.
    private static final class Odd extends Screen {
        Odd() {
            super("Odd");
        }

        DisplayableListener getDisplayableListener() {
            return null;
        }
    }
}
