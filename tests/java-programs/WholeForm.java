import java.util.Date;

import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;
import javax.microedition.lcdui.Ticker;
import javax.microedition.lcdui.UiAccess;
import com.vylo.midp.MIDPToolkit;
import support.TestDisplay;

// A Form with an item of every kind under a ticker: string and image
// items, a spacer, a text field, three choice groups, a date field,
// interactive, plain and indefinite gauges and a custom item (the grid of
// CustomItems). date_gauge_custom.sh moves the focus down through it with a
// shot at each step; the command "Save" prints every item's state. Without
// -DWholeForm.case the form is shown and saved without input. With
// -DWholeForm.hold=true the screen stays until the window closes. Item
// state changes and the grid's callbacks are printed.
public class WholeForm implements Runnable, CommandListener, ItemStateListener {
    private Display display;
    private Form form;

    public void run() {
        new MIDPToolkit() {  // as for a MIDlet: the window's refresh reaches the Display
        };
        display = TestDisplay.start();
        form = new Form("Whole form");
        form.setTicker(new Ticker("Every kind of item on one form"));
        form.append(new StringItem("Name", "Vylo"));
        form.append(new ImageItem("Picture", picture(), Item.LAYOUT_DEFAULT, "a picture"));
        form.append(new Spacer(200, 8));
        form.append(new TextField("Note", "hello", 20, TextField.ANY));
        form.append(group("Exclusive", Choice.EXCLUSIVE, new String[] {"Red", "Green", "Blue"}, 1));
        ChoiceGroup multiple = group("Multiple", Choice.MULTIPLE, new String[] {"Salt", "Pepper", "Oil"}, 0);
        multiple.setSelectedIndex(2, true);
        form.append(multiple);
        form.append(group("Popup", Choice.POPUP, new String[] {"Small", "Medium", "Large"}, 2));
        DateField when = new DateField("When", DateField.DATE_TIME);
        when.setDate(new Date(1234567890000L));  // 2009-02-13 23:31:30 UTC, kept as 23:31
        form.append(when);
        form.append(new Gauge("Volume", true, 10, 4));
        form.append(new Gauge("Load", false, 100, 60));
        form.append(new Gauge("Busy", false, Gauge.INDEFINITE, Gauge.INCREMENTAL_IDLE));
        form.append(new CustomItems.Grid("Grid", 20, 12));
        form.append(new StringItem("End", "the last item"));
        form.addCommand(new Command("Save", Command.OK, 1));
        form.setCommandListener(this);
        form.setItemStateListener(this);
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(form);
        }
        TestDisplay.settle(display);
        TestDisplay.settle(display);
        if (System.getProperty("WholeForm.case") == null) {
            CustomItems.Grid.awaitPaints(1);  // the grid's callbacks come from the form window
            save();
            System.out.println("done");
        }
        if ("true".equals(System.getProperty("WholeForm.hold"))) {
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

    private static ChoiceGroup group(String label, int type, String[] elements, int selected) {
        ChoiceGroup g = new ChoiceGroup(label, type, elements, null);
        g.setSelectedIndex(selected, true);
        return g;
    }

    // 32 x 24: four bands of colour in a black frame.
    private static Image picture() {
        int w = 32;
        int h = 24;
        int[] colours = {0xFFD02020, 0xFF20A020, 0xFF2040D0, 0xFFE0C020};
        int[] rgb = new int[w * h];
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                boolean frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                rgb[y * w + x] = frame ? 0xFF000000 : colours[x * 4 / w];
            }
        }
        return Image.createRGBImage(rgb, w, h, false);
    }

    // The focused item reports its value through itemStateChanged, a serial
    // call made when its commit comes, just before the command: printing
    // waits behind it, so that the change comes first either way.
    public void commandAction(final Command c, Displayable d) {
        display.callSerially(new Runnable() {
            public void run() {
                System.out.println("command " + c.getLabel());
                save();
            }
        });
    }

    public void itemStateChanged(Item item) {
        System.out.println("changed " + item.getLabel() + ": " + state(item));
    }

    private void save() {
        for (int i = 0; i < form.size(); i++) {
            Item item = form.get(i);
            System.out.println("  " + kind(item) + " " + item.getLabel() + ": " + state(item));
        }
    }

    private static String kind(Item item) {
        if (item instanceof CustomItems.Grid) {
            return "CustomItem";
        }
        String name = item.getClass().getName();
        return name.substring(name.lastIndexOf('.') + 1);
    }

    private static String state(Item item) {
        if (item instanceof StringItem) {
            return "\"" + ((StringItem) item).getText() + "\"";
        } else if (item instanceof ImageItem) {
            Image i = ((ImageItem) item).getImage();
            return i.getWidth() + "x" + i.getHeight() + " \"" + ((ImageItem) item).getAltText() + "\"";
        } else if (item instanceof Spacer) {
            return "no state";
        } else if (item instanceof TextField) {
            return "\"" + ((TextField) item).getString() + "\"";
        } else if (item instanceof ChoiceGroup) {
            ChoiceGroup g = (ChoiceGroup) item;
            StringBuffer b = new StringBuffer("selected");
            for (int i = 0; i < g.size(); i++) {
                if (g.isSelected(i)) {
                    b.append(' ').append(g.getString(i));
                }
            }
            return b.toString();
        } else if (item instanceof DateField) {
            Date d = ((DateField) item).getDate();
            return d == null ? "null" : String.valueOf(d.getTime());
        } else if (item instanceof Gauge) {
            Gauge g = (Gauge) item;
            return g.getValue() + "/" + g.getMaxValue();
        }
        return ((CustomItems.Grid) item).state();
    }
}
