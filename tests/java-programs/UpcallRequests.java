package com.vylo.midp.lcdui;

import com.vylo.vm.AppErrorHandler;
import com.vylo.vm.AppErrorListeners;
import com.vylo.vm.NativeEvent;
import com.vylo.vm.NativeEventDispatcher;
import com.vylo.vm.NativeEventListener;
import com.vylo.vm.VM;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.util.Date;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;
import javax.microedition.lcdui.Ticker;
import javax.microedition.lcdui.UiAccess;
import support.TestDisplay;

// The form window's upcalls as the application sees them: payloads posted
// on channel 501 as the window posts them, each followed through the
// dispatcher and the Display's serial calls to the callbacks they reach.
// In com.vylo.midp.lcdui to make an event handler of its own.
public class UpcallRequests implements Runnable, NativeEventListener {
    // A channel of the program's own: its event, handed over after the
    // upcalls posted before it, queues the wake-up behind their requests.
    private static final int FENCE = 7501;

    private Display display;
    private final Object fenceLock = new Object();
    private boolean fenced;

    public void run() {
        AppErrorListeners.register(new AppErrorHandler() {
            public void handle(Throwable t) {
                System.out.println("reported: " + t);
            }
        });
        display = TestDisplay.start();
        NativeEventDispatcher.getInstance().addListener(FENCE, this);
        screenRequests();
        badInput();
        handler();
        dumpFormats();
        selectionRanges();
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private void screenRequests() {
        Recording a = new Recording("A");
        Command exit = new Named("Exit", Command.EXIT, 1);
        a.addCommand(exit);
        a.addCommand(new Named("Help", Command.HELP, 2));
        a.setTicker(new Ticker("news"));
        show(a);
        int aId = id(a);
        int exitId = id(exit);
        System.out.println("- commands");
        post(new Object[] {i(1), i(aId), i(exitId)});
        post(new Object[] {i(1), i(aId), i(999)});
        System.out.println("- keys and pen, kinds 0 to 3");
        for (int kind = 0; kind < 4; kind++) {
            post(new Object[] {i(20), i(aId), i(Canvas.KEY_NUM5), i(kind)});
        }
        for (int kind = 0; kind < 4; kind++) {
            post(new Object[] {i(21), i(aId), i(10 + kind), i(20 + kind), i(kind)});
        }
        System.out.println("- size, whole paint, region paint");
        post(new Object[] {i(24), i(aId), i(200), i(100)});
        a.lastPaint = null;
        post(new Object[] {i(18), i(aId)});
        System.out.println("A painted clip " + a.lastPaint);
        post(new Object[] {i(19), i(aId), i(3), i(4), i(5), i(6)});
        System.out.println("A painted clip " + a.lastPaint);
        System.out.println("- sub-codes without an action");
        int[] idle = {0, 5, 6, 7, 9, 35, 38, 40, -1};
        for (int k = 0; k < idle.length; k++) {
            post(new Object[] {i(idle[k]), i(aId), i(exitId), i(0), i(0)});
        }
        System.out.println("- dumps");
        post(new Object[] {i(34)});
        post(new Object[] {i(36), i(aId)});
        post(new Object[] {i(36), i(aId + 1000)});
        post(new Object[] {i(37), i(0)});

        Recording b = new Recording("B");
        b.addCommand(exit);
        show(b);
        System.out.println("- A's id after B is shown; Exit " + (id(exit) == exitId ? "kept" : "renewed") + " its id");
        post(new Object[] {i(1), i(aId), i(id(exit))});
        post(new Object[] {i(24), i(aId), i(1), i(1)});
        post(new Object[] {i(18), i(aId)});
        post(new Object[] {i(20), i(aId), i(Canvas.KEY_NUM1), i(3)});
        post(new Object[] {i(20), i(aId), i(Canvas.KEY_NUM1), i(0)});
        post(new Object[] {i(1), i(id(b)), i(id(exit))});
    }

    // Failures end their request only; the next one runs.
    private void badInput() {
        System.out.println("- a short payload, then the next request");
        Recording c = new Recording("C");
        Command boom = new Command("Boom", Command.SCREEN, 1);
        Command after = new Command("After", Command.SCREEN, 2);
        c.addCommand(boom);
        c.addCommand(after);
        StringBuffer longLabel = new StringBuffer();
        for (int k = 0; k < 100000; k++) {
            longLabel.append((char) ('a' + k % 26));
        }
        Command huge = new Command(longLabel.toString(), Command.SCREEN, 3);
        c.addCommand(huge);
        Command[] many = new Command[1000];
        for (int k = 0; k < many.length; k++) {
            many[k] = new Command("Many" + k, Command.ITEM, k);
            c.addCommand(many[k]);
        }
        show(c);
        int cId = id(c);
        post(new Object[] {i(20), i(cId)});
        post(new Object[] {i(1), i(cId), i(id(after))});
        post(new Object[] {i(21), i(cId), "x", i(0), i(0)});
        post(new Object[] {i(1)});
        post(new Object[] {});
        post(new Object[] {i(1), i(cId), i(id(after))});
        System.out.println("- a throwing commandAction, then the next command");
        post(new Object[] {i(1), i(cId), i(id(boom))});
        post(new Object[] {i(1), i(cId), i(id(after))});
        System.out.println("- a 100,000-character label and 1,000 commands");
        post(new Object[] {i(1), i(cId), i(id(huge))});
        post(new Object[] {i(1), i(cId), i(id(many[0]))});
        post(new Object[] {i(1), i(cId), i(id(many[999]))});
    }

    private void handler() {
        System.out.println("- register twice");
        NativeUiEventHandler h = new NativeUiEventHandler();
        NativeLookAndFeel lf = UiAccess.getLookAndFeel();
        System.out.println("register: " + h.register(lf) + ", then " + h.register(lf));
        System.out.println("- an unknown target, a payload that is no array");
        PrintStream console = System.err;
        ByteArrayOutputStream trace = new ByteArrayOutputStream();
        VM.setErr(new PrintStream(trace));
        NativeEventDispatcher.getInstance().post(NativeUiEventHandler.CHANNEL, 5, "payload");
        NativeEventDispatcher.getInstance().post(NativeUiEventHandler.CHANNEL, 0, "payload");
        fence();
        VM.setErr(console);
        // The frames depend on the compiler: only each trace's first line.
        String text = trace.toString();
        for (int at = 0; at < text.length();) {
            int end = text.indexOf('\n', at);
            String line = text.substring(at, end < 0 ? text.length() : end);
            if (!line.startsWith("\t")) {
                System.out.println("trace: " + line);
            }
            at = end < 0 ? text.length() : end + 1;
        }
        System.out.println("- a null payload fails in its request");
        NativeEventDispatcher.getInstance().post(NativeUiEventHandler.CHANNEL, 0, null);
        fence();
    }

    // The listings of every kind of screen and item, straight from the
    // look-and-feel.
    private void dumpFormats() {
        System.out.println("- listings");
        NativeLookAndFeel lf = UiAccess.getLookAndFeel();
        List list = new List("L", Choice.MULTIPLE, new String[] {"one", "two"}, null);
        list.setSelectedIndex(1, true);
        Form form = new Form("F");
        form.append("text");
        form.append("more");
        Alert alert = new Alert("Al", "alert text", null, null);
        alert.setTimeout(1500);
        Displayable[] screens = {list, form, new TextBox("T", "typed", 20, 0), alert};
        for (int k = 0; k < screens.length; k++) {
            lf.dumpDisplayable(System.out, screens[k]);
        }
        ChoiceGroup group = new ChoiceGroup("G", Choice.EXCLUSIVE, new String[] {"a", "b", "c"}, null);
        group.setSelectedIndex(2, true);
        DateField dated = new DateField("D", DateField.DATE_TIME);
        dated.setDate(new Date(946684800000L));
        Item[] items = {group, new Drawn("CI"), new Spacer(4, 4), dated, new DateField("E", DateField.DATE),
            new Gauge("Ga", false, 20, 7), new ImageItem("I", null, 0, null, Item.BUTTON),
            new StringItem("S", "said", Item.HYPERLINK), new TextField("TF", "field", 10, 0), null};
        for (int k = 0; k < items.length; k++) {
            lf.dumpItem(System.out, items[k]);
        }
    }

    // The window reports a range of selected flags; the models keep the
    // rest as their own rules say, and a Form hears of its group's change.
    private void selectionRanges() {
        System.out.println("- selection ranges");
        List exclusive = new List("X", Choice.EXCLUSIVE, new String[] {"a", "b", "c", "d"}, null);
        UiAccess.setSelectedFlagsInternal(exclusive, new boolean[] {false, false, true, true}, 1, 3);
        System.out.println("exclusive, flags 1-3 of FFTT: " + flags(exclusive));
        UiAccess.setSelectedFlagsInternal(exclusive, new boolean[] {true, false, false, false}, 1, 3);
        System.out.println("exclusive, none set in 1-3: " + flags(exclusive));
        List multiple = new List("M", Choice.MULTIPLE, new String[] {"a", "b", "c", "d"}, null);
        multiple.setSelectedFlags(new boolean[] {true, true, true, true});
        UiAccess.setSelectedFlagsInternal(multiple, new boolean[] {true, true, false, true}, 1, 2);
        System.out.println("multiple, flags 1-2 of TTFT over TTTT: " + flags(multiple));
        try {
            UiAccess.setSelectedFlagsInternal(multiple, new boolean[] {true}, 0, 2);
        } catch (RuntimeException e) {
            System.out.println("a range past the flags: " + e + ", still " + flags(multiple));
        }
        Form form = new Form("F");
        ChoiceGroup group = new ChoiceGroup("G", Choice.MULTIPLE, new String[] {"a", "b", "c"}, null);
        form.append(group);
        form.setItemStateListener(new ItemStateListener() {
            public void itemStateChanged(Item item) {
                System.out.println("itemStateChanged (" + item.getLabel() + ")");
            }
        });
        UiAccess.setSelectedFlagsInternal(group, new boolean[] {true, true, true}, 0, 2);
        TestDisplay.settle(display);
        System.out.println("group, flags 0-1 of TTT: " + flags(group));
    }

    private static String flags(Choice c) {
        boolean[] f = new boolean[c.size()];
        c.getSelectedFlags(f);
        StringBuffer b = new StringBuffer();
        for (int k = 0; k < f.length; k++) {
            b.append(f[k] ? 'T' : 'F');
        }
        return b.toString();
    }

    private static int[] i(int value) {
        return new int[] {value};
    }

    private static int id(Displayable d) {
        return ((Integer) UiAccess.getData(d)).intValue();
    }

    private static int id(Command c) {
        return ((Integer) UiAccess.getData(c)).intValue();
    }

    private void show(Displayable d) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(d);
        }
        TestDisplay.settle(display);
        TestDisplay.settle(display);
    }

    // Posted as the window posts: to the look-and-feel's target (the first).
    private void post(Object[] payload) {
        NativeEventDispatcher.getInstance().post(NativeUiEventHandler.CHANNEL, 0, payload);
        fence();
    }

    private void fence() {
        synchronized (fenceLock) {
            fenced = false;
            NativeEventDispatcher.getInstance().post(FENCE, 0, null);
            while (!fenced) {
                try {
                    fenceLock.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
        }
    }

    public void event(int channel, int code, Object payload, int unused) {
        UiAccess.requestCallSerially(display, new Runnable() {
            public void run() {
                synchronized (fenceLock) {
                    fenced = true;
                    fenceLock.notifyAll();
                }
            }
        });
    }

    public void request(NativeEvent event) {
        event.reply(0);
    }

    // A label in place of the identity hash in the listings.
    private static final class Named extends Command {
        Named(String label, int type, int priority) {
            super(label, type, priority);
        }

        public String toString() {
            return "command " + getLabel();
        }
    }

    private static final class Drawn extends CustomItem {
        Drawn(String label) {
            super(label);
        }

        protected int getMinContentWidth() {
            return 1;
        }

        protected int getMinContentHeight() {
            return 1;
        }

        protected int getPrefContentWidth(int height) {
            return 1;
        }

        protected int getPrefContentHeight(int width) {
            return 1;
        }

        protected void paint(Graphics g, int w, int h) {
        }
    }

    private static final class Recording extends Canvas implements CommandListener {
        private final String name;
        // The window repaints when it pleases: only the last clip is kept.
        String lastPaint;

        Recording(String name) {
            this.name = name;
            setTitle(name + " title");
            setCommandListener(this);
        }

        protected void paint(Graphics g) {
            lastPaint = g.getClipX() + "," + g.getClipY() + "," + g.getClipWidth() + "," + g.getClipHeight();
        }

        protected void sizeChanged(int w, int h) {
            System.out.println(name + " sizeChanged (" + w + ", " + h + ")");
        }

        protected void keyPressed(int keyCode) {
            System.out.println(name + " keyPressed " + keyCode);
        }

        protected void keyRepeated(int keyCode) {
            System.out.println(name + " keyRepeated " + keyCode);
        }

        protected void keyReleased(int keyCode) {
            System.out.println(name + " keyReleased " + keyCode);
        }

        protected void pointerPressed(int x, int y) {
            System.out.println(name + " pointerPressed " + x + "," + y);
        }

        protected void pointerDragged(int x, int y) {
            System.out.println(name + " pointerDragged " + x + "," + y);
        }

        protected void pointerReleased(int x, int y) {
            System.out.println(name + " pointerReleased " + x + "," + y);
        }

        public void commandAction(Command c, Displayable d) {
            if (c == null) {
                System.out.println(name + " commandAction (null)");
                return;
            }
            String label = c.getLabel();
            if (label.length() > 20) {
                label = label.length() + " characters from " + label.substring(0, 4);
            }
            System.out.println(name + " commandAction (" + label + ")");
            if (label.equals("Boom")) {
                throw new IllegalStateException("Boom");
            }
        }
    }
}
