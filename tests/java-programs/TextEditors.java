import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemCommandListener;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;
import javax.microedition.lcdui.UiAccess;
import com.vylo.midp.MIDPToolkit;
import support.TestDisplay;

// TextBoxes and TextFields on the edit control, one case a run named by
// -DTextEditors.case (text_editors.sh types into them and takes shots):
//   kinds    a TextBox for each constraint in turn (ANY, EMAILADDR, NUMERIC,
//            PHONENUMBER, URL, DECIMAL, ANY|PASSWORD, ANY|UNEDITABLE), each
//            ended by its command "Next"
//   filter   NUMERIC and DECIMAL boxes holding text, edited at chosen places
//   lines    a multi-line box: line breaks typed, then edited by the program
//            while shown; a wrapped long text
//   field    a Form of two TextFields, committed by a command, by Enter with
//            the default command and by moving the focus
//   long     a box of 32,577 characters edited and committed; a longer
//            setString; PASSWORD and UNEDITABLE switched while shown
//   typed    a Form of a TextField and a ChoiceGroup, for typing by X11 too
//   queued   a Form of the TextFields A and B, typed into with no wait
//            between the keys; its command prints both
// Without the property the program's own edits run while a box shows, with
// no input. With -DTextEditors.hold=true the screen stays until the window
// closes. Every command, item command and item state change is printed with
// the editor's getString, size and getCaretPosition.
public class TextEditors implements Runnable, CommandListener, ItemCommandListener, ItemStateListener {
    private static final int LONG = 32577;
    private static final String TYPED = "-1a.2+#.-";
    private static final int[] KINDS = {
        TextField.ANY, TextField.EMAILADDR, TextField.NUMERIC, TextField.PHONENUMBER, TextField.URL,
        TextField.DECIMAL, TextField.ANY | TextField.PASSWORD, TextField.ANY | TextField.UNEDITABLE,
    };
    private static final String[] KIND_NAMES = {
        "ANY", "EMAILADDR", "NUMERIC", "PHONENUMBER", "URL", "DECIMAL", "PASSWORD", "UNEDITABLE",
    };

    // The commands the lines and long cases' box shows in turn, one at a time on the first soft key.
    private static final String[] LINE_STEPS = {"Report", "Edit", "Report", "Wrap", "Report"};
    private static final String[] LONG_STEPS = {
        "Report", "Longer", "Password", "Report", "Password", "Report", "Uneditable", "Report", "Uneditable", "Report",
    };

    private Display display;
    private String[] steps;
    private int step;
    private int kind;  // the kinds case's present box
    private TextField first;

    public void run() {
        new MIDPToolkit() {  // as for a MIDlet: the window's refresh reaches the Display
        };
        display = TestDisplay.start();
        String name = System.getProperty("TextEditors.case");
        boolean hold = "true".equals(System.getProperty("TextEditors.hold"));
        if (name == null) {
            programEdits();
        } else if (name.equals("kinds")) {
            nextKind();
        } else if (name.equals("filter")) {
            show(box("NUMERIC", "-12", 20, TextField.NUMERIC, "Decimal"));
        } else if (name.equals("lines")) {
            steps = LINE_STEPS;
            show(box("Lines", "", 100, TextField.ANY, steps[0]));
        } else if (name.equals("field")) {
            fields();
        } else if (name.equals("long")) {
            steps = LONG_STEPS;
            show(box("Long", digits(LONG - 1), LONG, TextField.ANY, steps[0]));
        } else if (name.equals("typed")) {
            typed();
        } else if (name.equals("queued")) {
            queued();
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
        TextBox b = (TextBox) d;
        String label = c.getLabel();
        System.out.println("command " + label + ": " + state(b));
        if (label.equals("Next")) {
            nextKind();
        } else if (label.equals("Decimal")) {
            setCurrent(box("DECIMAL", "1.5", 20, TextField.DECIMAL, "Numeric"));
        } else if (label.equals("Numeric")) {
            setCurrent(box("Selected", "-12", 20, TextField.NUMERIC, "Done"));
        } else if (label.equals("Edit")) {
            lineEdits(b);
        } else if (label.equals("Wrap")) {
            b.setString("A text long enough to wrap over several lines of the box, then a line break\nand a last line.");
        } else if (label.equals("Longer")) {
            longer(b);
        } else if (label.equals("Password")) {
            switchTo(b, b.getConstraints() ^ TextField.PASSWORD);
        } else if (label.equals("Uneditable")) {
            switchTo(b, b.getConstraints() ^ TextField.UNEDITABLE);
        }
        if (steps != null && step + 1 < steps.length) {
            b.removeCommand(c);
            b.addCommand(new Command(steps[++step], Command.SCREEN, 1));
        }
    }

    public void commandAction(Command c, Item item) {
        printAfterStateChanges("item command " + c.getLabel() + ": " + state((TextField) item));
    }

    // A command's commit reaches the item state listener through a serial
    // call, which may run before or after the command itself: its line
    // waits behind the serial calls queued so far.
    private void printAfterStateChanges(final String line) {
        display.callSerially(new Runnable() {
            public void run() {
                System.out.println(line);
            }
        });
    }

    public void itemStateChanged(Item item) {
        String what = item instanceof TextField ? state((TextField) item) : "selected " + ((ChoiceGroup) item).getSelectedIndex();
        System.out.println("changed " + item.getLabel() + ": " + what);
    }

    // "TEXT" size N caret C: line breaks shown as \n, long texts summed up.
    private static String state(TextBox b) {
        return show(b.getString()) + " size " + b.size() + " caret " + b.getCaretPosition();
    }

    private static String state(TextField f) {
        return show(f.getString()) + " size " + f.size() + " caret " + f.getCaretPosition();
    }

    private static String show(String s) {
        if (s.length() > 200) {
            int n = s.length();
            String what = s.equals(digits(n)) ? "digits" : s.equals(digits(n - 1) + "Z") ? "digits and Z" : "other";
            return "(" + n + " characters: " + what + ", ending " + show(s.substring(n - 5)) + ")";
        }
        StringBuffer b = new StringBuffer("\"");
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '\n') {
                b.append("\\n");
            } else if (c == '\r') {
                b.append("\\r");
            } else {
                b.append(c);
            }
        }
        return b.append('"').toString();
    }

    // N characters of "0123456789" repeated.
    private static String digits(int n) {
        StringBuffer b = new StringBuffer(n);
        for (int i = 0; i < n; i++) {
            b.append((char) ('0' + i % 10));
        }
        return b.toString();
    }

    private void show(Displayable d) {
        setCurrent(d);
        TestDisplay.settle(display);
        TestDisplay.settle(display);
    }

    // From a command on the event thread, which must not wait for itself to settle.
    private void setCurrent(Displayable d) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(d);
        }
    }

    private TextBox box(String title, String text, int size, int constraints, String command) {
        TextBox b = new TextBox(title, text, size, constraints);
        b.addCommand(new Command(command, Command.SCREEN, 1));
        b.setCommandListener(this);
        return b;
    }

    private void nextKind() {
        if (kind == KINDS.length) {
            System.out.println("kinds done");
            return;
        }
        String text = (KINDS[kind] & TextField.UNEDITABLE) != 0 ? "fixed" : "";
        setCurrent(box(KIND_NAMES[kind], text, 20, KINDS[kind], "Next"));
        kind++;
    }

    // The model's edits after line breaks, run while the box shows.
    private void lineEdits(TextBox b) {
        b.setString("one\ntwo\nthree");
        System.out.println("setString: " + state(b));
        b.insert("X", 8);
        System.out.println("insert X at 8: " + state(b));
        b.delete(4, 4);
        System.out.println("delete 4, 4: " + state(b));
        b.insert("\nnew", 3);
        System.out.println("insert \\nnew at 3: " + state(b));
    }

    private void longer(TextBox b) {
        try {
            b.setString(digits(LONG + 1));
            System.out.println("setString of " + (LONG + 1) + " characters: no exception");
        } catch (IllegalArgumentException e) {
            System.out.println("setString of " + (LONG + 1) + " characters: " + e.getClass().getName());
        }
        System.out.println("after: " + state(b) + " max " + b.getMaxSize());
    }

    private static void switchTo(TextBox b, int constraints) {
        b.setConstraints(constraints);
        System.out.println("constraints " + Integer.toHexString(constraints) + ": " + state(b));
    }

    private void programEdits() {
        TextBox b = box("Program", "a\nb", 100, TextField.ANY, "Report");
        show(b);
        System.out.println("shown: " + state(b));
        lineEdits(b);
        TestDisplay.settle(display);
        TextBox l = box("Long", digits(LONG), LONG, TextField.ANY, "Report");
        show(l);
        System.out.println("long: " + state(l) + " max " + l.getMaxSize());
        longer(l);
        switchTo(l, TextField.ANY | TextField.PASSWORD);
        switchTo(l, TextField.ANY);
        switchTo(l, TextField.ANY | TextField.UNEDITABLE);
        switchTo(l, TextField.ANY);
    }

    private TextField field(Form f, String label) {
        TextField t = new TextField(label, "", 30, TextField.ANY);
        f.append(t);
        return t;
    }

    private void fields() {
        Form f = new Form("Fields");
        f.setItemStateListener(this);
        f.setCommandListener(new CommandListener() {
            public void commandAction(Command c, Displayable d) {
                printAfterStateChanges("command " + c.getLabel() + ": " + state(first));
            }
        });
        f.addCommand(new Command("OK", Command.SCREEN, 1));
        first = field(f, "Name");
        first.setDefaultCommand(new Command("Go", Command.ITEM, 1));
        first.setItemCommandListener(this);
        field(f, "City");
        show(f);
    }

    private void queued() {
        Form f = new Form("Queued");
        f.setItemStateListener(this);
        first = field(f, "A");
        final TextField second = field(f, "B");
        f.setCommandListener(new CommandListener() {
            public void commandAction(Command c, Displayable d) {
                printAfterStateChanges("command " + c.getLabel() + ": A " + state(first) + ", B " + state(second));
            }
        });
        f.addCommand(new Command("OK", Command.SCREEN, 1));
        show(f);
    }

    private void typed() {
        Form f = new Form("Typed");
        f.setItemStateListener(this);
        f.setCommandListener(new CommandListener() {
            public void commandAction(Command c, Displayable d) {
                printAfterStateChanges("command " + c.getLabel() + ": " + state(first));
            }
        });
        f.addCommand(new Command("OK", Command.SCREEN, 1));
        first = field(f, "Name");
        ChoiceGroup g = new ChoiceGroup("Then", Choice.EXCLUSIVE);
        g.append("Here", null);
        f.append(g);
        show(f);
    }
}
