package javax.microedition.lcdui;

import com.vylo.midp.lcdui.ChoiceGroupListener;
import com.vylo.midp.lcdui.ItemCommandsList;
import com.vylo.midp.lcdui.ListFocusListener;
import com.vylo.midp.lcdui.ListListener;
import com.vylo.vm.AppErrorListener;
import com.vylo.vm.AppErrorListeners;
import support.TestDisplay;

// List and ChoiceGroup with a recording peer: the choice types each takes,
// the element changes and what the peer is told of them (the same edits run
// on both kinds), the select command of an IMPLICIT List, the user's
// selection, the default font, the focus listener, and ItemCommandsList
// adding and removing the focused element's commands.
public class ListCases implements Runnable {
    private Display display;
    private Thread eventThread;
    private final Recorder peer = new Recorder();
    private final Command open = new Command("Open", Command.ITEM, 1);
    private final Command erase = new Command("Delete", Command.ITEM, 2);
    private final Command help = new Command("Help", Command.HELP, 1);
    private final Command back = new Command("Back", Command.BACK, 1);

    public void run() {
        AppErrorListeners.register(new AppErrorListener() {
            public void handle(Throwable t) {
                System.out.println("reported: " + t);
            }
        });
        display = TestDisplay.start();
        display.callSerially(new Runnable() {
            public void run() {
                eventThread = Thread.currentThread();
            }
        });
        TestDisplay.settle(display);
        types();
        System.out.println("- edits of an exclusive List");
        edits(recordedList("list", Choice.EXCLUSIVE));
        System.out.println("- edits of an exclusive ChoiceGroup");
        edits(recordedGroup("group", Choice.EXCLUSIVE));
        System.out.println("- edits of a multiple ChoiceGroup");
        edits(recordedGroup("multiple", Choice.MULTIPLE));
        selectCommand();
        userSelection();
        fonts();
        focus();
        itemCommands();
        stringsConstructor();
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private List recordedList(String title, int type) {
        List l = new List(title, type);
        UiAccess.setListListener(l, peer);
        return l;
    }

    private ChoiceGroup recordedGroup(String label, int type) {
        Form f = new Form("form of " + label);
        UiAccess.setChoiceGroupListener(f, peer);
        ChoiceGroup g = new ChoiceGroup(label, type);
        f.append(g);
        return g;
    }

    // {types, strings, images}: each made as a List and as a ChoiceGroup.
    private void types() {
        System.out.println("- types");
        for (int type = 0; type <= 5; type++) {
            System.out.println("type " + type + ": List " + make(true, type, new String[0], null) + ", ChoiceGroup "
                + make(false, type, new String[0], null));
        }
        Object[][] arrays = {
            {null, null},
            {new String[] {"a", "b", "c"}, new Image[2]},
            {new String[] {"a", null}, null},
            {new String[] {"a", "b"}, new Image[] {null, Image.createImage(2, 2)}},
        };
        for (int i = 0; i < arrays.length; i++) {
            String[] s = (String[]) arrays[i][0];
            Image[] img = (Image[]) arrays[i][1];
            System.out.println("elements " + i + ": List " + make(true, Choice.MULTIPLE, s, img) + ", ChoiceGroup "
                + make(false, Choice.EXCLUSIVE, s, img));
        }
    }

    private static String make(boolean list, int type, String[] s, Image[] img) {
        try {
            Choice c = list ? (Choice) new List("t", type, s, img) : new ChoiceGroup("t", type, s, img);
            return elements(c);
        } catch (RuntimeException e) {
            return e.toString();
        }
    }

    // The same edits on every kind; a refused edit tells the peer nothing.
    private void edits(final Choice c) {
        final Image img = Image.createImage(3, 3);
        System.out.println("append a -> " + c.append("a", null));
        System.out.println("append b -> " + c.append("b", img));
        c.insert(1, "c", null);
        c.set(0, "d", img);
        c.delete(1);
        c.setFitPolicy(Choice.TEXT_WRAP_OFF);
        c.setFont(0, Font.getFont(Font.FACE_MONOSPACE, Font.STYLE_PLAIN, Font.SIZE_SMALL));
        c.setSelectedIndex(1, true);
        c.setSelectedIndex(1, false);
        c.setSelectedFlags(new boolean[] {true, false, true});
        System.out.println("now " + elements(c) + ", fit " + c.getFitPolicy());
        Runnable[] refused = {
            new Runnable() { public void run() { c.append(null, img); } },
            new Runnable() { public void run() { c.insert(3, "x", null); } },
            new Runnable() { public void run() { c.insert(-1, "x", null); } },
            new Runnable() { public void run() { c.set(2, "x", null); } },
            new Runnable() { public void run() { c.set(0, null, null); } },
            new Runnable() { public void run() { c.delete(2); } },
            new Runnable() { public void run() { c.setFitPolicy(3); } },
            new Runnable() { public void run() { c.setFont(-1, null); } },
            new Runnable() { public void run() { c.setSelectedIndex(2, true); } },
            new Runnable() { public void run() { c.setSelectedFlags(new boolean[1]); } },
            new Runnable() { public void run() { c.setSelectedFlags(null); } },
            new Runnable() { public void run() { c.getSelectedFlags(new boolean[1]); } },
            new Runnable() { public void run() { c.getString(2); } },
            new Runnable() { public void run() { c.getImage(-1); } },
            new Runnable() { public void run() { c.isSelected(2); } },
        };
        for (int i = 0; i < refused.length; i++) {
            try {
                refused[i].run();
                System.out.println("refused " + i + " taken");
            } catch (RuntimeException e) {
                System.out.println("refused " + i + ": " + e);
            }
        }
        System.out.println("still " + elements(c) + ", fit " + c.getFitPolicy() + ", image of d given "
            + (c.getImage(0) == img));
        c.deleteAll();
        System.out.println("after deleteAll " + elements(c));
    }

    private void selectCommand() {
        System.out.println("- select command");
        Command s = List.SELECT_COMMAND;
        System.out.println("SELECT_COMMAND: \"" + s.getLabel() + "\", type " + s.getCommandType() + ", priority "
            + s.getPriority());
        List l = recordedList("implicit", Choice.IMPLICIT);
        l.setCommandListener(new CommandListener() {
            public void commandAction(Command c, Displayable d) {
                System.out.println("commandAction " + name(c) + " on " + d.getTitle());
            }
        });
        System.out.println("made: " + commands(l));
        System.out.println("setSelectCommand (Open):");
        l.setSelectCommand(open);
        System.out.println("  " + commands(l));
        System.out.println("setSelectCommand (Open) again:");
        l.setSelectCommand(open);
        System.out.println("removeCommand (Open):");
        l.removeCommand(open);
        System.out.println("  " + commands(l));
        System.out.println("setSelectCommand (SELECT_COMMAND), then the user selects in the empty list:");
        l.setSelectCommand(List.SELECT_COMMAND);
        UiAccess.fireCommandAction(l, List.SELECT_COMMAND);
        System.out.println("another command in the empty list:");
        l.addCommand(back);
        UiAccess.fireCommandAction(l, back);
        System.out.println("with an element:");
        l.append("a", null);
        UiAccess.fireCommandAction(l, List.SELECT_COMMAND);
        List e = recordedList("exclusive", Choice.EXCLUSIVE);
        System.out.println("exclusive made: " + commands(e) + "; setSelectCommand (Open):");
        e.setSelectCommand(open);
        System.out.println("  " + commands(e));
    }

    // The user's selection reaches the model without a word to the peer; a
    // ChoiceGroup's Form tells its item state listener, once per change.
    private void userSelection() {
        System.out.println("- user selection");
        final ChoiceGroup g = recordedGroup("exclusive", Choice.EXCLUSIVE);
        final ChoiceGroup m = recordedGroup("multiple", Choice.MULTIPLE);
        ItemStateListener states = new ItemStateListener() {
            public void itemStateChanged(Item item) {
                System.out.println("itemStateChanged " + item.getLabel() + " on the event thread: "
                    + (Thread.currentThread() == eventThread) + ", " + elements((Choice) item));
            }
        };
        ((Form) UiAccess.getParent(g)).setItemStateListener(states);
        ((Form) UiAccess.getParent(m)).setItemStateListener(states);
        String[] abc = {"a", "b", "c"};
        for (int i = 0; i < abc.length; i++) {
            g.append(abc[i], null);
            m.append(abc[i], null);
        }
        System.out.println("the user selects:");
        UiAccess.setSelectedIndexInternal(g, 2, true);
        UiAccess.setSelectedFlagsInternal(m, new boolean[] {true, false, true});
        TestDisplay.settle(display);
        UiAccess.setSelectedIndexInternal(m, 0, false);
        TestDisplay.settle(display);
        List l = recordedList("list", Choice.IMPLICIT);
        l.append("a", null);
        l.append("b", null);
        System.out.println("the user selects in a List:");
        UiAccess.setSelectedIndexInternal(l, 1, true);
        TestDisplay.settle(display);
        System.out.println("  " + elements(l) + ", nothing told");
        ChoiceGroup free = new ChoiceGroup("free", Choice.POPUP, abc, null);
        UiAccess.setSelectedIndexInternal(free, 1, true);
        TestDisplay.settle(display);
        System.out.println("a ChoiceGroup without a Form: " + elements(free) + ", nothing told");
    }

    private void fonts() {
        System.out.println("- fonts");
        Font system = Font.getFont(0, 0, 0);
        Font bold = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_LARGE);
        String[] ab = {"a", "b"};
        Choice[] kinds = {new List("list", Choice.EXCLUSIVE, ab, null), new ChoiceGroup("group", Choice.POPUP, ab, null)};
        for (int i = 0; i < kinds.length; i++) {
            Choice c = kinds[i];
            c.setFont(1, bold);
            System.out.print(name(c) + ": element 0 default " + (c.getFont(0) == system) + ", element 1 bold "
                + (c.getFont(1) == bold));
            c.setFont(1, null);
            System.out.print(", then default " + (c.getFont(1) == system));
            try {
                c.getFont(2);
            } catch (IndexOutOfBoundsException e) {
                System.out.print(", getFont (2): " + e);
            }
            System.out.println();
        }
    }

    private void focus() {
        System.out.println("- focus");
        List l = recordedList("focus", Choice.IMPLICIT);
        UiAccess.fireFocusChanged(l, 0);
        System.out.println("no focus listener: nothing");
        UiAccess.setListFocusListener(l, new ListFocusListener() {
            public void focusChanged(List list, int index) {
                System.out.println("focusChanged " + list.getTitle() + " " + index);
                if (index < 0) {
                    throw new RuntimeException("from focusChanged");
                }
            }
        });
        UiAccess.fireFocusChanged(l, 1);
        UiAccess.fireFocusChanged(l, -1);
    }

    private void itemCommands() {
        System.out.println("- element commands");
        ItemCommandsList l = new ItemCommandsList("", Choice.IMPLICIT);
        UiAccess.setListListener(l, peer);
        l.setTitle("suites");
        Command[] shared = {open, erase};
        System.out.println("append a -> " + l.append("a", null, shared));
        System.out.println("append b -> " + l.append("b", null, shared));
        System.out.println("append c -> " + l.append("c", null));
        l.addCommand(back);
        l.append("d", null, new Command[] {back, help});
        System.out.println("before any focus: " + commands(l));
        int[] moves = {0, 1, 2, 3, -1, 2};
        for (int i = 0; i < moves.length; i++) {
            System.out.println("focus " + moves[i] + ":");
            UiAccess.fireFocusChanged(l, moves[i]);
            System.out.println("  " + commands(l));
        }
        l.insert(0, "e", null, new Command[] {help});
        l.insert(0, "f", null);
        System.out.println("inserted e and f: " + elements(l));
        int[] later = {1, 0, 2};
        for (int i = 0; i < later.length; i++) {
            System.out.println("focus " + later[i] + " (" + l.getString(later[i]) + "):");
            UiAccess.fireFocusChanged(l, later[i]);
            System.out.println("  " + commands(l));
        }
        l.delete(0);
        System.out.println("f deleted; focus 1 (" + l.getString(1) + "):");
        UiAccess.fireFocusChanged(l, 1);
        l.deleteAll();
        l.append("x", null, new Command[] {help, null});
        System.out.println("deleteAll, then x with a null command; focus 0:");
        UiAccess.fireFocusChanged(l, 0);
        System.out.println("  " + commands(l));
    }

    // The initial elements have no commands of their own.
    private void stringsConstructor() {
        System.out.println("- elements given to the constructor");
        ItemCommandsList l = new ItemCommandsList("given", Choice.IMPLICIT, new String[] {"x", "y", "z"}, null);
        UiAccess.setListListener(l, peer);
        System.out.println("focus 1:");
        UiAccess.fireFocusChanged(l, 1);
        l.delete(0);
        System.out.println("append w -> " + l.append("w", null, new Command[] {open}) + "; focus 2:");
        UiAccess.fireFocusChanged(l, 2);
        System.out.println("  " + elements(l) + ", " + commands(l));
    }

    // ---------------------------------------------------------------- printing

    private static String elements(Choice c) {
        StringBuffer sb = new StringBuffer("[");
        for (int i = 0; i < c.size(); i++) {
            sb.append(i == 0 ? "" : " ").append(c.getString(i));
            if (c.getImage(i) != null) {
                sb.append('#');
            }
            if (c.isSelected(i)) {
                sb.append('*');
            }
        }
        return sb.append("] index ").append(c.getSelectedIndex()).toString();
    }

    private static String commands(Displayable d) {
        StringBuffer sb = new StringBuffer("commands [");
        for (int i = 0; i < UiAccess.getCommandCount(d); i++) {
            sb.append(i == 0 ? "" : " ").append(name(UiAccess.getCommand(d, i)));
        }
        return sb.append(']').toString();
    }

    private static String name(Object o) {
        if (o == null) {
            return "null";
        }
        if (o instanceof Command) {
            String label = ((Command) o).getLabel();
            return label.length() == 0 ? "SELECT" : label;
        }
        if (o instanceof Item) {
            return ((Item) o).getLabel();
        }
        if (o instanceof Displayable) {
            return ((Displayable) o).getTitle();
        }
        if (o instanceof Image) {
            return "image " + ((Image) o).getWidth() + "x" + ((Image) o).getHeight();
        }
        if (o instanceof Font) {
            Font f = (Font) o;
            return "font " + f.getFace() + "/" + f.getStyle() + "/" + f.getSize();
        }
        return "listener";
    }

    private static String flags(boolean[] a) {
        StringBuffer sb = new StringBuffer();
        for (int i = 0; i < a.length; i++) {
            sb.append(a[i] ? '1' : '0');
        }
        return sb.toString();
    }

    // Prints every call of the peer of a List or of a Form's choice groups.
    static final class Recorder implements ListListener, ChoiceGroupListener {
        private static void told(String what) {
            System.out.println("  told " + what);
        }

        public void setFitPolicy(List l, int policy) {
            told("setFitPolicy " + name(l) + " " + policy);
        }

        public void contentsChanged(List l, String text, Image image, int index, int removeCount) {
            told("contentsChanged " + name(l) + " (" + text + ", " + name(image) + ", " + index + ", " + removeCount
                + ")");
        }

        public void setFont(List l, int index, Font font) {
            told("setFont " + name(l) + " " + index + " " + name(font));
        }

        public void selectCommandChanged(List l, Command c) {
            told("selectCommandChanged " + name(l) + " " + name(c));
        }

        public void setSelectedFlags(List l, boolean[] flags) {
            told("setSelectedFlags " + name(l) + " " + flags(flags));
        }

        public void setSelectedIndex(List l, int index, boolean selected) {
            told("setSelectedIndex " + name(l) + " " + index + " " + selected);
        }

        public void setFitPolicy(ChoiceGroup g, int policy) {
            told("setFitPolicy " + name(g) + " " + policy);
        }

        public void contentsChanged(ChoiceGroup g, String text, Image image, int index, int removeCount) {
            told("contentsChanged " + name(g) + " (" + text + ", " + name(image) + ", " + index + ", " + removeCount
                + ")");
        }

        public void setFont(ChoiceGroup g, int index, Font font) {
            told("setFont " + name(g) + " " + index + " " + name(font));
        }

        public void setSelectedFlags(ChoiceGroup g, boolean[] flags) {
            told("setSelectedFlags " + name(g) + " " + flags(flags));
        }

        public void setSelectedIndex(ChoiceGroup g, int index, boolean selected) {
            told("setSelectedIndex " + name(g) + " " + index + " " + selected);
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
            told("setTicker " + name(screen) + " " + text);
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
            told("setCommandListener " + name(screen) + " " + name(listener));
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
            told("setLabel " + label);
        }

        public void layoutChanged(Item item, int currentLayout) {
            told("layoutChanged " + name(item) + " " + currentLayout);
        }

        public void setPreferredSize(Item item, int width, int height) {
            told("setPreferredSize " + name(item) + " " + width + " " + height);
        }

        public void setItemCommandListener(Item item, ItemCommandListener listener) {
            told("setItemCommandListener " + name(item) + " " + name(listener));
        }
    }
}
