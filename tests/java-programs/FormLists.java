import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.UiAccess;
import com.vylo.midp.MIDPToolkit;
import com.vylo.midp.lcdui.ItemCommandsList;
import com.vylo.midp.lcdui.ListFocusListener;
import support.TestDisplay;

// Lists and choice groups in the form window, one screen per case named by
// -DFormLists.case (form_lists.sh plays input on them and takes shots):
//   implicit   an IMPLICIT List with SELECT_COMMAND and three commands
//   own        an IMPLICIT List whose select command is its own "Open"
//   hold       as implicit, for the tap-and-hold menu of the screen's commands
//   itemcmds   an ItemCommandsList: each element has commands of its own
//   exclusive  an EXCLUSIVE List of plain, indented and image elements; its
//              command "Show" prints the selection, "Append" appends one
//   multiple   the same elements in a MULTIPLE List
//   groups     a Form with an EXCLUSIVE, a MULTIPLE, a POPUP and an empty
//              POPUP ChoiceGroup
//   many       an IMPLICIT List of 10,000 elements, half appended while it
//              shows; "Delete all" empties it, "Append null" calls
//              append(null, null)
// Without the property the many case runs without input, its selection made
// by the program. With -DFormLists.hold=true the screen stays until the
// window closes. Commands, focus changes of Lists, selections and item
// state changes are printed.
public class FormLists implements Runnable, CommandListener, ItemStateListener, ListFocusListener {
    private static final int MANY = 10000;

    private Display display;
    private List list;
    private boolean quiet;  // no focus lines: the many case moves the focus thousands of times

    public void run() {
        new MIDPToolkit() {  // as for a MIDlet: the window's refresh reaches the Display
        };
        display = TestDisplay.start();
        String name = System.getProperty("FormLists.case");
        boolean hold = "true".equals(System.getProperty("FormLists.hold"));
        if (name == null) {
            many(false);
        } else if (name.equals("implicit")) {
            implicit(false);
        } else if (name.equals("own")) {
            implicit(true);
        } else if (name.equals("hold")) {
            implicit(false);
        } else if (name.equals("itemcmds")) {
            itemCommands();
        } else if (name.equals("exclusive")) {
            choices(Choice.EXCLUSIVE);
        } else if (name.equals("multiple")) {
            choices(Choice.MULTIPLE);
        } else if (name.equals("groups")) {
            groups();
        } else if (name.equals("many")) {
            many(true);
        } else {
            System.out.println("no case " + name);
        }
        System.out.println("shown");
        if (hold) {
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
        String label = c == List.SELECT_COMMAND ? "SELECT_COMMAND" : c.getLabel();
        System.out.println("command " + label + selection((List) d));
        if (label.equals("Show")) {
            return;
        } else if (label.equals("Append")) {
            list.append("Appended", null);
        } else if (label.equals("Delete all")) {
            list.deleteAll();
            System.out.println("deleteAll: size " + list.size() + ", selected " + list.getSelectedIndex());
        } else if (label.equals("Append null")) {
            appendNull();
        }
    }

    public void itemStateChanged(Item item) {
        System.out.println("changed " + item.getLabel() + selection((Choice) item));
    }

    public void focusChanged(List l, int index) {
        if (!quiet) {
            System.out.println("focus " + index);
        }
    }

    // " index I flags F...": the selected index and the selected elements.
    private static String selection(Choice c) {
        StringBuffer b = new StringBuffer(" index ").append(c.getSelectedIndex());
        boolean[] flags = new boolean[c.size()];
        int count = c.getSelectedFlags(flags);
        b.append(" flags ").append(count).append(':');
        for (int i = 0; i < flags.length; i++) {
            if (flags[i]) {
                b.append(' ').append(i);
            }
        }
        return b.toString();
    }

    private void show(Displayable d) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(d);
        }
        TestDisplay.settle(display);
        TestDisplay.settle(display);
    }

    private List list(String title, int type) {
        list = new List(title, type);
        list.setCommandListener(this);
        UiAccess.setListFocusListener(list, this);
        return list;
    }

    private void implicit(boolean ownSelect) {
        List l = list(ownSelect ? "Own select" : "Implicit", Choice.IMPLICIT);
        for (int i = 1; i <= 6; i++) {
            l.append("Element " + i, null);
        }
        l.addCommand(new Command("Back", Command.BACK, 1));
        l.addCommand(new Command("Info", Command.SCREEN, 1));
        l.addCommand(new Command("Delete", Command.SCREEN, 2));
        if (ownSelect) {
            l.setSelectCommand(new Command("Open", Command.ITEM, 1));
        }
        show(l);
    }

    private void itemCommands() {
        ItemCommandsList l = new ItemCommandsList("Item commands", Choice.IMPLICIT);
        list = l;
        l.setCommandListener(this);
        l.append("Play me", null, new Command[] {new Command("Play", Command.ITEM, 1)});
        l.append("Edit or remove me", null,
                new Command[] {new Command("Edit", Command.ITEM, 1), new Command("Remove", Command.ITEM, 2)});
        l.append("No commands", null, null);
        show(l);
    }

    // Plain, indented and image elements; the tall image is green only
    // between its red top and blue bottom bands, so a row shows green alone
    // when the image is cut to the row's middle.
    private static void fill(Choice c) {
        c.append("Plain", null);
        c.append("\u0007\u0014Indented by 20", null);
        c.append("Tall image", image(12, 40, 8));
        c.append("Small image", image(10, 10, 0));
        c.append("\u0007\u0010Indented image", image(10, 10, 0));
        c.append("\u0007", null);
        c.append("A text too long to fit the row of the list: it scrolls", null);
    }

    private static Image image(int w, int h, int band) {
        int[] rgb = new int[w * h];
        for (int y = 0; y < h; y++) {
            int colour = y < band ? 0xFFD02020 : y >= h - band ? 0xFF2040D0 : 0xFF20A020;
            for (int x = 0; x < w; x++) {
                rgb[y * w + x] = x == 0 || x == w - 1 ? 0xFF000000 : colour;
            }
        }
        return Image.createRGBImage(rgb, w, h, false);
    }

    private void choices(int type) {
        List l = list(type == Choice.EXCLUSIVE ? "Exclusive" : "Multiple", type);
        fill(l);
        l.addCommand(new Command("Show", Command.OK, 1));
        l.addCommand(new Command("Append", Command.SCREEN, 1));
        show(l);
    }

    private void groups() {
        Form f = new Form("Groups");
        f.setItemStateListener(this);
        ChoiceGroup exclusive = new ChoiceGroup("Exclusive", Choice.EXCLUSIVE);
        ChoiceGroup multiple = new ChoiceGroup("Multiple", Choice.MULTIPLE);
        ChoiceGroup popup = new ChoiceGroup("Popup", Choice.POPUP);
        for (int i = 1; i <= 3; i++) {
            exclusive.append("Station " + i, null);
            multiple.append("Topping " + i, null);
        }
        for (int i = 1; i <= 4; i++) {
            popup.append("Size " + i, null);
        }
        popup.setSelectedIndex(1, true);
        f.append(exclusive);
        f.append(multiple);
        f.append(popup);
        f.append(new ChoiceGroup("Empty", Choice.POPUP));
        show(f);
    }

    private void many(boolean input) {
        quiet = true;
        List l = list("Many", Choice.IMPLICIT);
        for (int i = 1; i <= MANY / 2; i++) {
            l.append("Element " + i, null);
        }
        l.addCommand(new Command("Delete all", Command.SCREEN, 1));
        l.addCommand(new Command("Append null", Command.SCREEN, 2));
        show(l);
        for (int i = MANY / 2 + 1; i <= MANY; i++) {
            l.append("Element " + i, null);
        }
        TestDisplay.settle(display);
        System.out.println("appended: size " + l.size());
        if (!input) {
            l.setSelectedIndex(MANY - 1, true);
            System.out.println("selected" + selection(l) + " " + l.getString(l.getSelectedIndex()));
            l.deleteAll();
            System.out.println("deleteAll: size " + l.size() + ", selected " + l.getSelectedIndex());
            appendNull();
        }
    }

    private void appendNull() {
        int size = list.size();
        try {
            list.append(null, null);
            System.out.println("append (null, null): no exception");
        } catch (NullPointerException e) {
            System.out.println("append (null, null): " + e + ", size " + size + " -> " + list.size());
        }
    }
}
