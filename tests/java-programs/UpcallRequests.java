package com.vylo.midp.lcdui;

import com.vylo.vm.AppErrorListener;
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
import javax.microedition.lcdui.ItemCommandListener;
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
    private volatile boolean quiet;
    private final Object fenceLock = new Object();
    private boolean fenced;

    public void run() {
        AppErrorListeners.register(new AppErrorListener() {
            public void handle(Throwable t) {
                if (!quiet) {
                    System.out.println("reported: " + t);
                }
            }
        });
        display = TestDisplay.start();
        NativeEventDispatcher.getInstance().addListener(FENCE, this);
        screenRequests();
        itemRequests();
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

        System.out.println("- the Display obscured and uncovered");
        a.watch = true;
        post(new Object[] {i(22), i(0)});
        post(new Object[] {i(23), i(0)});
        a.watch = false;

        Recording b = new Recording("B");
        b.addCommand(exit);
        show(b);
        System.out.println("- A's id after B is shown; Exit's id on B: " + id(exit));
        post(new Object[] {i(1), i(aId), i(id(exit))});
        post(new Object[] {i(24), i(aId), i(1), i(1)});
        post(new Object[] {i(18), i(aId)});
        post(new Object[] {i(20), i(aId), i(Canvas.KEY_NUM1), i(3)});
        post(new Object[] {i(20), i(aId), i(Canvas.KEY_NUM1), i(0)});
        post(new Object[] {i(1), i(id(b)), i(id(exit))});
        System.out.println("- an Alert's content scrolls");
        Alert alert = new Alert("Al", "text", null, null);
        alert.setTimeout(60000);
        show(alert);
        post(new Object[] {i(3), i(aId)});
        System.out.println("timeout, a stale id: " + alert.getTimeout());
        post(new Object[] {i(3), i(id(alert))});
        System.out.println("timeout: " + alert.getTimeout());
    }

    // The items of a shown Form, a List and a TextBox, by their ids.
    private void itemRequests() {
        System.out.println("- a Form's items");
        Form f = new Form("F");
        DateField date = new DateField("D", DateField.DATE_TIME);
        TextField text = new TextField("T", "", 20, TextField.ANY);
        Gauge gauge = new Gauge("G", true, 100, 0);
        ChoiceGroup group = new ChoiceGroup("C", Choice.MULTIPLE, new String[] {"a", "b", "c"}, null);
        Drawn custom = new Drawn("CI");
        Command open = new Named("Open", Command.ITEM, 1);
        text.addCommand(open);
        text.setItemCommandListener(new ItemCommandListener() {
            public void commandAction(Command c, Item item) {
                System.out.println("item commandAction (" + (c == null ? null : c.getLabel()) + ") on "
                        + item.getLabel());
            }
        });
        f.append(date);
        f.append(text);
        f.append(gauge);
        f.append(group);
        f.append(custom);
        f.setItemStateListener(new ItemStateListener() {
            public void itemStateChanged(Item item) {
                System.out.println("itemStateChanged (" + item.getLabel() + ")");
            }
        });
        show(f);
        int fId = id(f);
        // The window gives its items no ids of their own yet: number them.
        for (int k = 0; k < f.size(); k++) {
            lf().putItem(0x10000 + k, f.get(k));
        }
        int textId = id(text);
        post(new Object[] {i(2), i(id(text)), i(id(open))});
        post(new Object[] {i(2), i(id(text)), i(999)});
        post(new Object[] {i(4), i(fId), i(id(gauge))});
        post(new Object[] {i(4), i(fId), i(id(text))});
        System.out.println("last focused: " + NativeLookAndFeel.lastFocusedItem.getLabel());
        post(new Object[] {i(13), i(id(text)), "typed"});
        System.out.println("text: " + text.getString());
        post(new Object[] {i(14), i(id(date)), i(220), i(1791994880)});
        System.out.println("date: " + date.getDate().getTime());
        post(new Object[] {i(14), i(id(date)), i(0), i((int) 2147520000L)});
        System.out.println("date with bit 31 of the low word: " + date.getDate().getTime());
        post(new Object[] {i(15), i(id(gauge)), i(42)});
        System.out.println("gauge: " + gauge.getValue());
        System.out.println("the same values committed again as the focus leaves:");
        post(new Object[] {i(13), i(id(text)), "typed"});
        post(new Object[] {i(14), i(id(date)), i(0), i((int) 2147520000L)});
        post(new Object[] {i(15), i(id(gauge)), i(42)});
        post(new Object[] {i(16), i(id(group)), new int[] {1, 0, 1}, i(0), i(3)});
        System.out.println("group: " + flags(group));
        post(new Object[] {i(17), i(id(group)), i(1), i(1)});
        System.out.println("group: " + flags(group));
        System.out.println("- a CustomItem");
        int ci = id(custom);
        for (int kind = 0; kind < 4; kind++) {
            post(new Object[] {i(27), i(ci), i(Canvas.KEY_NUM7), i(kind)});
        }
        for (int kind = 0; kind < 4; kind++) {
            post(new Object[] {i(28), i(ci), i(1 + kind), i(2 + kind), i(kind)});
        }
        custom.loud = true;
        post(new Object[] {i(29), i(ci)});
        post(new Object[] {i(30), i(ci)});
        post(new Object[] {i(31), i(ci), i(50), i(40)});
        post(new Object[] {i(25), i(ci), i(30), i(20)});
        post(new Object[] {i(26), i(ci), i(1), i(2), i(3), i(4), i(30), i(20)});
        custom.loud = false;
        custom.keep = true;
        post(new Object[] {i(32), i(ci), i(Canvas.DOWN), i(240), i(268), i(0), i(0), i(30), i(20)});
        System.out.println("traversing: " + (lf().traversingItem == custom));
        post(new Object[] {i(33), i(ci)});
        System.out.println("traversing: " + (lf().traversingItem == custom));
        custom.keep = false;
        post(new Object[] {i(32), i(ci), i(Canvas.UP), i(240), i(268), i(0), i(0), i(30), i(20)});
        System.out.println("the focus leaves after the declined traversal:");
        post(new Object[] {i(33), i(ci)});
        post(new Object[] {i(37), i(id(gauge))});
        post(new Object[] {i(36), i(fId)});
        System.out.println("- the CustomItem taken out of its shown Form");
        f.delete(4);
        custom.loud = true;
        custom.askAgain();  // still shown: no hideNotify reached it
        TestDisplay.settle(display);
        custom.loud = false;
        System.out.println("CI peer " + UiAccess.getData(custom) + ", nothing painted or sized");
        System.out.println("- the List and TextBox screens");
        List list = new List("L", Choice.EXCLUSIVE, new String[] {"a", "b", "c"}, null);
        show(list);
        int lId = id(list);
        post(new Object[] {i(10), i(lId), new int[] {0, 0, 1}, i(0), i(3)});
        System.out.println("list: " + flags(list));
        post(new Object[] {i(11), i(lId), i(0), i(1)});
        System.out.println("list: " + flags(list));
        post(new Object[] {i(12), i(lId), i(1)});
        post(new Object[] {i(20), i(lId), i(Canvas.KEY_NUM1), i(0)});
        post(new Object[] {i(13), i(textId), "stale"});
        TextBox box = new TextBox("B", "", 20, TextField.ANY);
        show(box);
        post(new Object[] {i(8), i(id(box)), "boxed"});
        System.out.println("box: " + box.getString());
    }

    private static NativeLookAndFeel lf() {
        return UiAccess.getLookAndFeel();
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

    private static int id(Item item) {
        return ((Integer) UiAccess.getData(item)).intValue();
    }

    private static int id(Command c) {
        return ((Integer) UiAccess.getData(c)).intValue();
    }

    private void show(Displayable d) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(d);
        }
        // The window's own upcalls for the old and the new screen come when
        // they please: let them pass unreported before the program's own.
        quiet = true;
        TestDisplay.settle(display);
        try {
            Thread.sleep(300);
        } catch (InterruptedException e) {
            throw new RuntimeException(e.toString());
        }
        fence();
        TestDisplay.settle(display);
        quiet = false;
    }

    // Posted as the window posts: to the look-and-feel's target (the first).
    private void post(Object[] payload) {
        NativeEventDispatcher.getInstance().post(NativeUiEventHandler.CHANNEL, 0, payload);
        fence();
        TestDisplay.settle(display);  // behind what the request queued in turn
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
        // Whether traverse keeps the focus, moving the visible rectangle.
        boolean keep;

        Drawn(String label) {
            super(label);
        }

        void askAgain() {
            repaint();
            repaint(1, 2, 3, 4);
            invalidate();
        }

        protected int getMinContentWidth() {
            return 10;
        }

        protected int getMinContentHeight() {
            return 10;
        }

        protected int getPrefContentWidth(int height) {
            return 30;
        }

        protected int getPrefContentHeight(int width) {
            return 20;
        }

        // The window paints and tells sizes when it pleases: quiet until the
        // program's own requests.
        boolean loud;

        protected void showNotify() {
            if (loud) {
                System.out.println(getLabel() + " showNotify");
            }
        }

        protected void hideNotify() {
            if (loud) {
                System.out.println(getLabel() + " hideNotify");
            }
        }

        protected void sizeChanged(int w, int h) {
            if (loud) {
                System.out.println(getLabel() + " sizeChanged (" + w + ", " + h + ")");
            }
        }

        protected void paint(Graphics g, int w, int h) {
            if (loud) {
                System.out.println(getLabel() + " paint " + w + "x" + h + " clip " + g.getClipX() + "," + g.getClipY()
                        + "," + g.getClipWidth() + "," + g.getClipHeight());
            }
        }

        protected void keyPressed(int keyCode) {
            System.out.println(getLabel() + " keyPressed " + keyCode);
        }

        protected void keyRepeated(int keyCode) {
            System.out.println(getLabel() + " keyRepeated " + keyCode);
        }

        protected void keyReleased(int keyCode) {
            System.out.println(getLabel() + " keyReleased " + keyCode);
        }

        protected void pointerPressed(int x, int y) {
            System.out.println(getLabel() + " pointerPressed " + x + "," + y);
        }

        protected void pointerDragged(int x, int y) {
            System.out.println(getLabel() + " pointerDragged " + x + "," + y);
        }

        protected void pointerReleased(int x, int y) {
            System.out.println(getLabel() + " pointerReleased " + x + "," + y);
        }

        protected boolean traverse(int dir, int viewportWidth, int viewportHeight, int[] visRect) {
            System.out.println(getLabel() + " traverse " + dir + " in " + viewportWidth + "x" + viewportHeight + " at "
                    + visRect[0] + "," + visRect[1] + "," + visRect[2] + "," + visRect[3] + (keep ? ", kept" : ""));
            if (keep) {
                visRect[1] += 5;
            }
            return keep;
        }

        protected void traverseOut() {
            System.out.println(getLabel() + " traverseOut");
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

        // Shown and hidden with every screen switch: told only while watched.
        boolean watch;

        protected void showNotify() {
            if (watch) {
                System.out.println(name + " showNotify");
            }
        }

        protected void hideNotify() {
            if (watch) {
                System.out.println(name + " hideNotify");
            }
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
