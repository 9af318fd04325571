package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.midp.lcdui.DisplayableListeners;
import com.vylo.midp.lcdui.FormListener;
import com.vylo.midp.lcdui.ItemListener;
import com.vylo.vm.AppErrorListener;
import com.vylo.vm.AppErrorListeners;
import support.RecordingPeer;
import support.TestDisplay;

// A Form and its items with a recording peer: the list changes and their
// order of notices, ownership, alignment passed on from item to item, the
// item's layout, preferred size and commands, and item state changes
// delivered on the display event thread.
public class FormCases implements Runnable {
    private Display display;
    private Thread eventThread;
    private Recorder peer;

    private volatile boolean finished;

    public void run() {
        AppErrorListeners.register(new AppErrorListener() {
            public void handle(Throwable t) {
                // A form window upcall may still come for a screen gone long
                // before the end; its failure says nothing of the cases.
                if (!finished) {
                    System.out.println("reported: " + t);
                }
            }
        });
        display = TestDisplay.start();
        display.callSerially(new Runnable() {
            public void run() {
                eventThread = Thread.currentThread();
            }
        });
        settle();
        listChanges();
        ownership();
        alignment();
        layoutChecks();
        preferredSizes();
        commands();
        stateChanges();
        indicatorRefused();
        customItemsShown();
        installRows();
        finished = true;
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private Form recordedForm(String title) {
        Form f = new Form(title);
        peer = new Recorder();
        UiAccess.setFormListener(f, peer);
        return f;
    }

    private void listChanges() {
        System.out.println("- list changes");
        Form f = recordedForm("list");
        TestItem a = new TestItem("a");
        TestItem b = new TestItem("b");
        TestItem c = new TestItem("c");
        TestItem d = new TestItem("d");
        System.out.println("append a: " + f.append(a));
        System.out.println("append b: " + f.append(b));
        f.insert(2, c);  // at the size: appended
        try {
            f.insert(4, d);
        } catch (IndexOutOfBoundsException e) {
            System.out.println("insert at size + 1: " + e);
        }
        try {
            f.insert(-1, null);  // the index is checked before the item
        } catch (IndexOutOfBoundsException e) {
            System.out.println("insert (-1, null): " + e);
        }
        f.set(1, d);
        System.out.println("b after set: owner " + owner(b));
        f.delete(0);
        System.out.println("items: " + items(f));
        f.deleteAll();
        System.out.println("after deleteAll: size " + f.size() + ", c owner " + owner(c));
        System.out.println("deleteAll on an empty Form:");
        f.deleteAll();
        Form g = recordedForm("array");
        try {
            new Form("array", new Item[] {a, null, b});
        } catch (NullPointerException e) {
            System.out.println("null element: " + e + ", a owner " + owner(a));
        }
        try {
            g.append((Item) null);
        } catch (NullPointerException e) {
            System.out.println("append (null): " + e);
        }
    }

    private void ownership() {
        System.out.println("- ownership");
        Form first = recordedForm("first");
        TestItem a = new TestItem("a");
        first.append(a);
        Form second = recordedForm("second");
        try {
            second.append(a);
        } catch (IllegalStateException e) {
            System.out.println("append to a second Form: " + e);
        }
        System.out.println("first holds it at " + UiAccess.indexOf(first, a) + ", owner " + owner(a)
            + ", second size " + second.size());
        try {
            first.append(a);
        } catch (IllegalStateException e) {
            System.out.println("append twice: " + e);
        }
    }

    // Items without their own alignment take the one of the item before.
    private void alignment() {
        System.out.println("- alignment");
        Form f = recordedForm("align");
        TestItem[] items = new TestItem[4];
        for (int i = 0; i < items.length; i++) {
            items[i] = new TestItem("i" + i);
            f.append(items[i]);
        }
        printLayouts(f);
        System.out.println("i1 right:");
        items[1].setLayout(Item.LAYOUT_RIGHT);
        printLayouts(f);
        System.out.println("i3 centre, then i1 left:");
        items[3].setLayout(Item.LAYOUT_CENTER | Item.LAYOUT_NEWLINE_BEFORE);
        items[1].setLayout(Item.LAYOUT_LEFT);
        printLayouts(f);
        System.out.println("i1 right again, then deleted:");
        items[1].setLayout(Item.LAYOUT_RIGHT);
        f.delete(1);
        printLayouts(f);
        System.out.println("a right item inserted at 1:");
        TestItem r = new TestItem("r");
        r.setLayout(Item.LAYOUT_RIGHT);
        f.insert(1, r);
        printLayouts(f);
        System.out.println("r replaced by a plain item:");
        f.set(1, new TestItem("p"));
        printLayouts(f);
        System.out.println("a free item: " + r.getCurrentLayout());
    }

    private void layoutChecks() {
        System.out.println("- layout");
        Form f = recordedForm("layout");
        TestItem a = new TestItem("a");
        f.append(a);
        int[] refused = {0x8000, 4, 0x40, -1};
        for (int i = 0; i < refused.length; i++) {
            try {
                a.setLayout(refused[i]);
                System.out.println("setLayout (0x" + Integer.toHexString(refused[i]) + ") taken");
            } catch (IllegalArgumentException e) {
                System.out.println("setLayout (0x" + Integer.toHexString(refused[i]) + "): " + e);
            }
        }
        a.setLayout(0x7F33);
        System.out.println("every bit: 0x" + Integer.toHexString(a.getLayout()));
        System.out.println("the same layout again:");
        a.setLayout(0x7F33);
        System.out.println("unchanged alignment, another bit:");
        a.setLayout(0x7F13);
    }

    private void preferredSizes() {
        System.out.println("- preferred size");
        Form f = recordedForm("sizes");
        TestItem a = new TestItem("a");
        f.append(a);
        System.out.println("unlocked: " + a.getPreferredWidth() + " x " + a.getPreferredHeight() + ", minimum "
            + a.getMinimumWidth() + " x " + a.getMinimumHeight());
        int[][] sizes = {{50, 150}, {-1, -1}, {-2, 0}, {0, -2}, {250, 0}};
        for (int i = 0; i < sizes.length; i++) {
            try {
                a.setPreferredSize(sizes[i][0], sizes[i][1]);
                System.out.println("(" + sizes[i][0] + ", " + sizes[i][1] + "): " + a.getPreferredWidth() + " x "
                    + a.getPreferredHeight() + ", locked " + a.getPreferredWidthValue() + " x "
                    + a.getPreferredHeightValue());
            } catch (IllegalArgumentException e) {
                System.out.println("(" + sizes[i][0] + ", " + sizes[i][1] + "): " + e);
            }
        }
    }

    private void commands() {
        System.out.println("- commands");
        Form f = recordedForm("commands");
        TestItem a = new TestItem("a");
        f.append(a);
        Command ok = new Command("OK", Command.OK, 1);
        Command back = new Command("Back", Command.BACK, 1);
        a.setDefaultCommand(ok);
        a.addCommand(ok);
        a.addCommand(back);
        System.out.println("count " + UiAccess.getCommandCount(a) + ", first " + UiAccess.getCommand(a, 0).getLabel()
            + ", default " + label(UiAccess.getDefaultCommand(a)));
        a.setDefaultCommand(null);
        System.out.println("default cleared, count " + UiAccess.getCommandCount(a));
        a.setDefaultCommand(back);
        a.removeCommand(back);
        System.out.println("default removed: default " + label(UiAccess.getDefaultCommand(a)) + ", count "
            + UiAccess.getCommandCount(a));
        a.removeCommand(null);
        a.removeCommand(back);
        try {
            a.addCommand(null);
        } catch (NullPointerException e) {
            System.out.println("addCommand (null): " + e);
        }
        ItemCommandListener l = new ItemCommandListener() {
            public void commandAction(Command c, Item item) {
                System.out.println("commandAction " + c.getLabel() + " on " + item.getLabel());
                throw new RuntimeException("from commandAction");
            }
        };
        a.setItemCommandListener(l);
        UiAccess.fireCommandAction(a, ok);
        a.setLabel("A");
    }

    private void stateChanges() {
        System.out.println("- item state");
        final Form f = recordedForm("state");
        final TestItem a = new TestItem("a");
        final TestItem b = new TestItem("b");
        f.append(a);
        f.append(b);
        f.setItemStateListener(new ItemStateListener() {
            public void itemStateChanged(Item item) {
                System.out.println("itemStateChanged " + item.getLabel() + " on the event thread: "
                    + (Thread.currentThread() == eventThread));
                if (item == b) {
                    throw new RuntimeException("from itemStateChanged");
                }
            }
        });
        synchronized (UiAccess.getLCDUILock()) {  // both are queued before the event thread runs
            a.notifyStateChanged();
            b.notifyStateChanged();
            a.notifyStateChanged();
        }
        settle();
        try {
            new TestItem("free").notifyStateChanged();
        } catch (IllegalStateException e) {
            System.out.println("a free item: " + e);
        }
        f.setItemStateListener(null);
        a.notifyStateChanged();
        settle();
        System.out.println("no listener: nothing told");
    }

    // An Alert's indicator belongs to no Form.
    private void indicatorRefused() {
        System.out.println("- an Alert's indicator");
        Form f = recordedForm("indicator");
        Gauge g = new Gauge(null, false, 10, 0);
        new Alert("alert").setIndicator(g);
        try {
            f.append(g);
        } catch (IllegalStateException e) {
            System.out.println("append: " + e + ", size " + f.size() + ", owner " + owner(g));
        }
        try {
            f.insert(0, g);
        } catch (IllegalStateException e) {
            System.out.println("insert: " + e);
        }
        TestItem kept = new TestItem("kept");
        f.append(kept);
        try {
            f.set(0, g);
        } catch (IllegalStateException e) {
            System.out.println("set: " + e + ", item 0 " + f.get(0).getLabel() + ", its owner " + owner(kept));
        }
    }

    // The custom items of a shown Form get native items and hear when
    // their Form comes and goes, each once.
    private void customItemsShown() {
        System.out.println("- custom items shown and hidden");
        Form f = recordedForm("custom");
        f.append(new TestCustomItem("first"));
        f.append(new TestCustomItem("second"));
        display.setCurrent(f);
        settle();
        // The form window's first size, show and paint upcalls of each item
        // come before the next screen, whose maps would not know them.
        TestCustomItem.waitForSizes(2);
        try {
            Thread.sleep(300);  // the show and paint upcalls follow the last size
        } catch (InterruptedException e) {
            throw new RuntimeException(e.toString());
        }
        settle();
        display.setCurrent(new Form("next"));
        settle();
    }

    // The look-and-feel hooks itself into a screen of each kind, and into
    // what the screen holds, and out again.
    private void installRows() {
        System.out.println("- install");
        final Form f = new Form("form");
        final StringItem text = new StringItem("text", "t");
        f.append(text);
        final Alert a = new Alert("alert");
        final Gauge indicator = new Gauge(null, false, 10, 0);
        a.setIndicator(indicator);
        final List l = new List("list", Choice.EXCLUSIVE);
        final TextBox b = new TextBox("box", "", 10, TextField.ANY);
        final Canvas c = new Canvas() {
            protected void paint(Graphics g) {
            }
        };
        c.setTitle("canvas");
        Runnable[] changes = {
            new Runnable() {
                public void run() {
                    text.setText("u");
                }
            },
            new Runnable() {
                public void run() {
                    indicator.setValue(5);
                    a.setString("s");
                }
            },
            new Runnable() {
                public void run() {
                    l.append("e", null);
                }
            },
            new Runnable() {
                public void run() {
                    b.setString("abc");
                }
            },
            new Runnable() {
                public void run() {
                    c.setFullScreenMode(!c.isFullScreenMode());
                }
            },
        };
        Displayable[] screens = {f, a, l, b, c};
        RecordingPeer peer = new RecordingPeer();
        for (int i = 0; i < screens.length; i++) {
            System.out.println(screens[i].getTitle() + " hooked:");
            DisplayableListeners.install(screens[i], peer);
            changes[i].run();
            DisplayableListeners.install(screens[i], null);
            System.out.println(screens[i].getTitle() + " unhooked:");
            changes[i].run();
        }
        try {
            DisplayableListeners.install(new Screen("own") {
                DisplayableListener getDisplayableListener() {
                    return null;
                }
            }, peer);
        } catch (IllegalArgumentException e) {
            System.out.println("a screen of its own: " + e);
        }
    }

    private void printLayouts(Form f) {
        StringBuffer sb = new StringBuffer("  layouts");
        for (int i = 0; i < f.size(); i++) {
            Item item = f.get(i);
            sb.append(' ').append(item.getLabel()).append('=').append(item.getCurrentLayout() & 3);
        }
        System.out.println(sb.toString());
    }

    private static String items(Form f) {
        StringBuffer sb = new StringBuffer();
        for (int i = 0; i < f.size(); i++) {
            sb.append(i == 0 ? "" : " ").append(f.get(i).getLabel());
        }
        return sb.toString();
    }

    private static String owner(Item item) {
        Screen s = UiAccess.getParent(item);
        return s == null ? "none" : s.getTitle();
    }

    private static String label(Command c) {
        return c == null ? "null" : c.getLabel();
    }

    private void settle() {
        TestDisplay.settle(display);
    }

    private static String name(Object o) {
        if (o == null) {
            return "null";
        }
        if (o instanceof Item) {
            return ((Item) o).getLabel();
        }
        if (o instanceof Displayable) {
            return ((Displayable) o).getTitle();
        }
        if (o instanceof Command) {
            return ((Command) o).getLabel();
        }
        return "listener";
    }

    // An item kind of the test's own, whose peer is the recorder of its Form.
    static final class TestItem extends Item {
        TestItem(String label) {
            super(label);
        }

        ItemListener getItemListener() {
            Screen owner = getParent();
            return owner == null ? null : (ItemListener) owner.getDisplayableListener();
        }
    }

    static final class TestCustomItem extends CustomItem {
        TestCustomItem(String label) {
            super(label);
        }

        protected void showNotify() {
            System.out.println("showNotify " + getLabel());
        }

        protected void hideNotify() {
            System.out.println("hideNotify " + getLabel());
        }

        protected int getMinContentWidth() {
            return 10;
        }

        protected int getMinContentHeight() {
            return 10;
        }

        protected int getPrefContentWidth(int height) {
            return 10;
        }

        protected int getPrefContentHeight(int width) {
            return 10;
        }

        private static final Object sizeLock = new Object();
        private static int sizes;

        protected void paint(Graphics g, int w, int h) {
        }

        protected void sizeChanged(int w, int h) {
            synchronized (sizeLock) {
                sizes++;
                sizeLock.notifyAll();
            }
        }

        static void waitForSizes(int n) {
            long end = System.currentTimeMillis() + 20000;
            synchronized (sizeLock) {
                while (sizes < n && System.currentTimeMillis() < end) {
                    try {
                        sizeLock.wait(100);
                    } catch (InterruptedException e) {
                        throw new RuntimeException(e.toString());
                    }
                }
                System.out.println(sizes >= n ? "items sized" : "items not sized");
            }
        }
    }

    // Prints every notice with its arguments.
    static final class Recorder implements FormListener, ItemListener {
        private static void told(String what) {
            System.out.println("  " + what);
        }

        public void itemRemoved(Form f, Item newItem, int index, int removeCount) {
            told("itemRemoved " + name(f) + " " + name(newItem) + " " + index + " " + removeCount);
        }

        public void itemInserted(Form f, Item newItem, int index, int removeCount) {
            told("itemInserted " + name(f) + " " + name(newItem) + " " + index + " " + removeCount);
        }

        public void setItemStateListener(Form f, ItemStateListener listener) {
            told("setItemStateListener " + name(f) + " " + name(listener));
        }

        public void shown(Display d, Displayable screen, Item focus) {
            told("shown " + name(screen));
        }

        public void hidden(Display d, Displayable screen) {
            told("hidden " + name(screen));
        }

        public void setTitle(Displayable screen, String title) {
            told("setTitle " + title);
        }

        public void setTicker(Displayable screen, Ticker ticker, String text) {
            told("setTicker " + text);
        }

        public void addCommand(Displayable screen, Command c) {
            told("addCommand " + name(screen) + " " + name(c));
        }

        public void removeCommand(Displayable screen, Command c) {
            told("removeCommand " + name(screen) + " " + name(c));
        }

        public void commandsChanged(Displayable screen) {
            told("commandsChanged " + name(screen));
        }

        public void setCommandListener(Displayable screen, CommandListener listener) {
            told("setCommandListener " + name(screen));
        }

        public void addCommand(Item item, Command c) {
            told("addCommand " + name(item) + " " + name(c));
        }

        public void removeCommand(Item item, Command c) {
            told("removeCommand " + name(item) + " " + name(c));
        }

        public void setDefaultCommand(Item item, Command c) {
            told("setDefaultCommand " + name(item) + " " + name(c));
        }

        public void setLabel(Item item, String label) {
            told("setLabel " + name(item) + " " + label);
        }

        public void layoutChanged(Item item, int currentLayout) {
            told("layoutChanged " + name(item) + " 0x" + Integer.toHexString(currentLayout));
        }

        public void setPreferredSize(Item item, int width, int height) {
            told("setPreferredSize " + name(item) + " " + width + " " + height);
        }

        public void setItemCommandListener(Item item, ItemCommandListener listener) {
            told("setItemCommandListener " + name(item) + " " + name(listener));
        }
    }
}
