import java.io.IOException;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemCommandListener;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.Ticker;
import javax.microedition.lcdui.UiAccess;
import javax.microedition.lcdui.game.GameCanvas;
import com.vylo.midp.MIDPToolkit;
import support.TestDisplay;

// Forms of display items in the form window, one screen per case named by
// -DFormItems.case (form_items.sh plays input on them and takes shots):
//   show    StringItems of each appearance, with and without labels, an
//           embedded NUL and a long word, an ImageItem of the suite's
//           picture, a Spacer and a ticker whose text holds line feeds
//   scroll  a Form taller than the screen with one item taller than it; its
//           command "Set text" changes an item's text
//   tickerscroll  the scroll case's Form under the show case's ticker
//   pools   20 StringItems deleted one by one, then 20 appended: what
//           became of the deleted ones' windows, which ones came back
//   alert   a Form whose command "Alert" shows an Alert with text and image
//           timed out after 1500 ms and "Long" an Alert of long text
//   ticker  a GameCanvas with a ticker flushing 10-row bands
//   many    2,000 StringItems
//   bad     a 100,000-character word, null and empty labels, a Spacer wider
//           than the screen; its command "Append null" calls Form.append(null)
// Without the property the alert, pools and bad cases run one after another.
// With -DFormItems.hold=true the screen stays until the window closes.
// Commands chosen are printed.
public class FormItems implements Runnable, CommandListener, ItemCommandListener {
    // A time-out counts whole ticks of 65.5 ms from the one under way, so it
    // may end most of a tick early.
    private static final long ALERT_LOWER_BOUND_MS = 1400;

    private Display display;
    private Form form;
    private StringItem changing;
    private Image picture;

    public void run() {
        new MIDPToolkit() {  // as for a MIDlet: the window's refresh reaches the Display
        };
        display = TestDisplay.start();
        String name = System.getProperty("FormItems.case");
        if (name == null) {
            alert();
            pools();
            bad();
        } else if (name.equals("show")) {
            show();
        } else if (name.equals("scroll")) {
            scroll();
        } else if (name.equals("tickerscroll")) {
            scroll(new Ticker("Ticker\nwith\nline feeds"));  // show's text
        } else if (name.equals("pools")) {
            pools();
        } else if (name.equals("alert")) {
            alert();
        } else if (name.equals("ticker")) {
            ticker();
        } else if (name.equals("many")) {
            many();
        } else if (name.equals("bad")) {
            bad();
        } else {
            System.out.println("no case " + name);
        }
        System.out.println("shown");
        if ("true".equals(System.getProperty("FormItems.hold"))) {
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

    public void commandAction(Command c, Displayable d) {
        System.out.println("command " + c.getLabel());
        if (c.getLabel().equals("Append null")) {
            appendNull();
        } else if (c.getLabel().equals("Alert")) {
            timedAlert();
        } else if (c.getLabel().equals("Set text")) {
            changing.setText("Set while scrolled");
        } else if (c.getLabel().equals("Long")) {
            StringBuffer text = new StringBuffer();
            for (int i = 1; i <= 40; i++) {
                text.append("Line ").append(i).append(" of a long alert text.\n");
            }
            Alert a = new Alert("Long", text.toString(), null, null);
            a.setTimeout(Alert.FOREVER);
            display.setCurrent(a, form);
        }
    }

    public void commandAction(Command c, Item item) {
        System.out.println("item command " + c.getLabel() + " on " + ((StringItem) item).getText());
    }

    private void show(Displayable d) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(d);
        }
        TestDisplay.settle(display);
        TestDisplay.settle(display);
    }

    private Form form(String title) {
        form = new Form(title);
        form.setCommandListener(this);
        return form;
    }

    private StringItem withCommand(StringItem item, String label) {
        Command c = new Command(label, Command.ITEM, 1);
        item.setDefaultCommand(c);
        item.setItemCommandListener(this);
        return item;
    }

    private static Image art() {
        try {
            return Image.createImage("/art.png");
        } catch (IOException e) {
            System.out.println("no picture: " + e);
            return null;
        }
    }

    private void show() {
        Form f = form("Items");
        f.setTicker(new Ticker("Ticker\nwith\nline feeds"));
        f.append(new StringItem(null, "Plain, no label"));
        f.append(new StringItem("Label", "Plain under a label"));
        f.append(withCommand(new StringItem(null, "Hyperlink", Item.HYPERLINK), "Open"));
        f.append(withCommand(new StringItem(null, "Button", Item.BUTTON), "Press"));
        f.append(new StringItem(null, "before\0after"));
        f.append(new Spacer(40, 4));
        f.append(new StringItem(null, "Averyveryverylongwordwithoutanyblankinit"));
        f.append(new ImageItem(null, art(), Item.LAYOUT_CENTER, "art"));
        show(f);
    }

    private void scroll() {
        scroll(null);
    }

    private void scroll(Ticker ticker) {
        Form f = form("Scroll");
        f.setTicker(ticker);
        f.addCommand(new Command("Set text", Command.SCREEN, 1));
        f.append(new StringItem(null, "First"));
        changing = new StringItem(null, "Second");
        f.append(changing);
        StringBuffer tall = new StringBuffer("Tall item");
        for (int i = 2; i <= 24; i++) {
            tall.append("\nline ").append(i);
        }
        f.append(new StringItem(null, tall.toString()));
        f.append(new StringItem(null, "Fourth"));
        f.append(new StringItem("Label", "Last"));
        show(f);
    }

    // The window of an item's native peer (0 without one); whether a window
    // is gone (0), hidden (1) or shown (2).
    static native int windowOf(Item item);
    static native int windowState(int window);

    private void pools() {
        Form f = form("Pools");
        StringItem[] items = new StringItem[20];
        for (int i = 0; i < items.length; i++) {
            items[i] = new StringItem(null, "Item " + (i + 1));
            f.append(items[i]);
        }
        show(f);
        Object[] ids = new Object[items.length];
        int[] windows = new int[items.length];
        StringBuffer[] states = {new StringBuffer(), new StringBuffer(), new StringBuffer()};
        for (int i = 0; i < items.length; i++) {
            ids[i] = UiAccess.getData(items[i]);
            windows[i] = windowOf(items[i]);
            f.delete(0);
            TestDisplay.settle(display);
            int state = windowState(windows[i]);
            states[state].append(' ').append(i + 1);
            if (state == 0) {
                windows[i] = 0;  // its address may serve a new window
            }
        }
        System.out.println("deleted, window gone:" + states[0]);
        System.out.println("deleted, window hidden:" + states[1]);
        System.out.println("deleted, window shown:" + states[2]);
        StringBuffer reused = new StringBuffer();
        for (int i = 0; i < items.length; i++) {
            StringItem again = new StringItem(null, "Again " + (i + 1));
            f.append(again);
            TestDisplay.settle(display);
            Object id = UiAccess.getData(again);
            int window = windowOf(again);
            reused.append(' ').append(i + 1).append(':');
            int from = 0;
            for (int j = 0; j < ids.length; j++) {
                if (window != 0 && window == windows[j]) {
                    from = j + 1;
                    reused.append(id != null && id.equals(ids[j]) ? "" : "other id of ").append(j + 1);
                }
            }
            if (from == 0) {
                reused.append(window == 0 ? "none" : "new");
            }
        }
        // Deleted ones go to the pool up to 15; appends take the last retired first.
        System.out.println("appended: window and id of the deleted one (or new):" + reused);
    }

    private void alert() {
        picture = art();
        Form f = form("Under");
        f.addCommand(new Command("Alert", Command.SCREEN, 1));
        f.addCommand(new Command("Long", Command.SCREEN, 2));
        f.append(new StringItem(null, "The form under the alert"));
        show(f);
        if (!"true".equals(System.getProperty("FormItems.hold"))) {
            Thread watcher = timedAlert();
            try {
                watcher.join();
            } catch (InterruptedException e) {
                throw new RuntimeException(e.toString());
            }
        }
    }

    // Shows the Alert with its 1500 ms time-out; the thread returned prints
    // whether it was shown and when the Form came back.
    private Thread timedAlert() {
        final Alert a = new Alert("Alert", "Alert text", picture, AlertType.INFO);
        a.setTimeout(1500);
        final long start = System.currentTimeMillis();
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(a, form);
        }
        Thread watcher = new Thread() {
            public void run() {
                TestDisplay.settle(display);
                System.out.println("alert: " + (display.getCurrent() == a ? "shown" : "not shown"));
                while (display.getCurrent() != form && System.currentTimeMillis() - start < 20000) {
                    pause(50);
                }
                long took = System.currentTimeMillis() - start;
                System.out.println("form back: " + (display.getCurrent() == form) + ", after at least "
                        + ALERT_LOWER_BOUND_MS + " ms: " + (took >= ALERT_LOWER_BOUND_MS));
            }
        };
        watcher.start();
        return watcher;
    }

    private void ticker() {
        Bands bands = new Bands();
        bands.setTicker(new Ticker("Canvas ticker"));
        show(bands);
        pause(300);  // the first paint's blit is over
        Graphics g = bands.graphics();
        int w = bands.getWidth();
        int[] colours = {0xC02020, 0x20A020, 0x2040C0, 0xE0A000};
        for (int i = 0; i < colours.length; i++) {
            g.setColor(colours[i]);
            g.fillRect(0, 20 + 30 * i, w, 10);
            bands.flushGraphics(0, 20 + 30 * i, w, 10);
            pause(100);  // apart by more than the blit's 40 ms
        }
    }

    private void many() {
        Form f = form("Many");
        for (int i = 1; i <= 2000; i++) {
            f.append(new StringItem(null, "Item " + i));
        }
        show(f);
    }

    private void bad() {
        Form f = form("Bad");
        f.append(new StringItem(null, "null label"));
        f.append(new StringItem("", "empty label"));
        f.append(new Spacer(1000, 6));
        f.append(new StringItem(null, "after a wide spacer"));
        StringBuffer word = new StringBuffer();
        while (word.length() < 100000) {
            word.append("abcdefghij");
        }
        f.append(new StringItem(null, word.toString()));
        f.addCommand(new Command("Append null", Command.SCREEN, 1));
        show(f);
        if (!"true".equals(System.getProperty("FormItems.hold"))) {
            appendNull();
        }
    }

    private void appendNull() {
        int size = form.size();
        try {
            form.append((Item) null);
            System.out.println("append (null): no exception");
        } catch (NullPointerException e) {
            System.out.println("append (null): " + e + ", size " + size + " -> " + form.size());
        }
    }

    private static void pause(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            throw new RuntimeException(e.toString());
        }
    }

    private static final class Bands extends GameCanvas {
        Bands() {
            super(false);
        }

        Graphics graphics() {
            return getGraphics();
        }
    }
}
