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
import javax.microedition.lcdui.Ticker;
import javax.microedition.lcdui.UiAccess;

import com.vylo.midp.lcdui.TextBoxListener;
import com.vylo.midp.lcdui.TextFieldListener;
import support.TestDisplay;

// TextField and TextBox, each with a recording peer: one table of cases run
// against both kinds, printed once when both kinds behave alike. Then a
// TextField's user edit in a Form, delivered on the display event thread.
public class TextEditorCases implements Runnable {
    private static final String[] CASES = {
        "sizes", "constraints", "setMaxSize", "insert", "replace", "delete", "input mode", "user text",
    };

    private Display display;
    private Thread eventThread;
    private StringBuffer out;
    private Recorder peer;

    public void run() {
        display = TestDisplay.start();
        display.callSerially(new Runnable() {
            public void run() {
                eventThread = Thread.currentThread();
            }
        });
        TestDisplay.settle(display);
        for (int i = 0; i < CASES.length; i++) {
            String field = runCase(i, new FieldKind());
            String box = runCase(i, new BoxKind());
            if (field.equals(box)) {
                System.out.print("- " + CASES[i] + ", both kinds\n" + field);
            } else {
                System.out.print("- " + CASES[i] + ", TextField\n" + field + "- " + CASES[i] + ", TextBox\n" + box);
            }
        }
        userEditInForm();
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private String runCase(int n, Kind kind) {
        out = new StringBuffer();
        peer = new Recorder();
        switch (n) {
        case 0: sizes(kind); break;
        case 1: constraints(kind); break;
        case 2: maxSizes(kind); break;
        case 3: inserts(kind); break;
        case 4: replacements(kind); break;
        case 5: deletes(kind); break;
        case 6: inputModes(kind); break;
        default: userText(kind); break;
        }
        return out.toString();
    }

    private void sizes(Kind kind) {
        int[][] refused = {{0, TextField.ANY}, {-1, TextField.ANY}, {2, TextField.ANY}, {10, 6}, {10, -1}};
        for (int i = 0; i < refused.length; i++) {
            try {
                kind.make("abc", refused[i][0], refused[i][1], null);
            } catch (IllegalArgumentException e) {
                line("make abc, max " + refused[i][0] + ", constraints " + refused[i][1] + ": " + e);
            }
        }
        try {
            kind.make("12a", 10, TextField.NUMERIC, null);
        } catch (IllegalArgumentException e) {
            line("make 12a NUMERIC: " + e);
        }
        Editor big = kind.make("abc", 40000, TextField.ANY | TextField.PASSWORD, null);
        line("make with max 40000: max " + big.getMaxSize() + ", constraints 0x" + Integer.toHexString(big.getConstraints()));
        Editor e = kind.make("abc", 10, TextField.PHONENUMBER, peer);
        line("PHONENUMBER takes abc: " + e.getString() + ", caret " + e.getCaretPosition());
        line("setMaxSize (40000): " + e.setMaxSize(40000) + told());
        char[] data = new char[2];
        try {
            e.getChars(data);
        } catch (ArrayIndexOutOfBoundsException x) {
            line("getChars into 2: " + x);
        }
        data = new char[4];
        line("getChars into 4: " + e.getChars(data) + " " + new String(data, 0, 3) + ", size " + e.size());
    }

    private void constraints(Kind kind) {
        Editor e = kind.make("abc", 10, TextField.ANY, peer);
        e.setConstraints(TextField.NUMERIC);
        show("letters to NUMERIC", e);
        e.setConstraints(TextField.NUMERIC);
        show("NUMERIC again", e);
        refuse(e, "constraint 6", new Edit() {
            void apply(Editor e) {
                e.setConstraints(6);
            }
        });
        e.setString("-12");
        told();
        e.setConstraints(TextField.NUMERIC | TextField.PASSWORD);
        show("-12 to NUMERIC | PASSWORD", e);
        e.setConstraints(TextField.DECIMAL);
        show("-12 to DECIMAL", e);
        e.setString("1.5");
        told();
        e.setConstraints(TextField.NUMERIC);
        show("1.5 to NUMERIC", e);
        Editor empty = kind.make(null, 10, TextField.ANY, peer);
        empty.setConstraints(TextField.DECIMAL);
        show("empty to DECIMAL", empty);
    }

    private void maxSizes(Kind kind) {
        Editor e = kind.make("hello", 10, TextField.ANY, peer);
        line("setMaxSize (3) of hello: " + e.setMaxSize(3) + ", [" + e.getString() + "]/" + e.getMaxSize() + told());
        line("setMaxSize (3) again: " + e.setMaxSize(3) + told());
        refuse(e, "insert x into a full text", new Edit() {
            void apply(Editor e) {
                e.insert("x", 3);
            }
        });
        e.setString("abc");
        show("setString (abc) at the new size", e);
        refuse(e, "setMaxSize (0)", new Edit() {
            void apply(Editor e) {
                e.setMaxSize(0);
            }
        });
        Editor n = kind.make("-12", 10, TextField.NUMERIC, peer);
        refuse(n, "setMaxSize (1) of NUMERIC -12", new Edit() {
            void apply(Editor e) {
                e.setMaxSize(1);
            }
        });
        n.setString("-1");
        show("setString (-1) after the refusal", n);
    }

    private void inserts(Kind kind) {
        Editor e = kind.make("xyz", 10, TextField.ANY, peer);
        e.insert("ab", 100);
        show("insert ab at 100", e);
        e.insert("ab", -3);
        show("insert ab at -3", e);
        e.insert("<cd>".toCharArray(), 1, 2, 2);
        show("insert characters cd at 2", e);
        refuse(e, "insert 2 characters into 1 free", new Edit() {
            void apply(Editor e) {
                e.insert("12", 0);
            }
        });
        refuse(e, "insert characters (3, 2) of abcd", new Edit() {
            void apply(Editor e) {
                e.insert("abcd".toCharArray(), 3, 2, 0);
            }
        });
        refuse(e, "insert null", new Edit() {
            void apply(Editor e) {
                e.insert((String) null, 0);
            }
        });
        Editor n = kind.make("12", 10, TextField.NUMERIC, peer);
        refuse(n, "insert - at 1 into NUMERIC 12", new Edit() {
            void apply(Editor e) {
                e.insert("-", 1);
            }
        });
        n.insert("-", 0);
        show("insert - at 0", n);
    }

    private void replacements(Kind kind) {
        Editor e = kind.make("hello", 10, TextField.ANY, peer);
        e.setChars("xxabcd".toCharArray(), 2, 4);
        show("setChars (2, 4) of xxabcd", e);
        refuse(e, "setChars (5, 2) of xxabcd", new Edit() {
            void apply(Editor e) {
                e.setChars("xxabcd".toCharArray(), 5, 2);
            }
        });
        refuse(e, "setChars of 11 characters", new Edit() {
            void apply(Editor e) {
                e.setChars("01234567890".toCharArray(), 0, 11);
            }
        });
        refuse(e, "setString of 11 characters", new Edit() {
            void apply(Editor e) {
                e.setString("01234567890");
            }
        });
        e.setString("hi");
        show("setString (hi)", e);
        e.setChars(null, 0, 0);
        show("setChars (null)", e);
        Editor d = kind.make("1.5", 10, TextField.DECIMAL, peer);
        refuse(d, "setString (1.5.) into DECIMAL", new Edit() {
            void apply(Editor e) {
                e.setString("1.5.");
            }
        });
        d.setString(null);
        show("setString (null) into DECIMAL", d);
    }

    private void deletes(Kind kind) {
        Editor e = kind.make("hello", 10, TextField.ANY, peer);
        e.delete(1, 3);
        show("delete (1, 3) of hello", e);
        refuse(e, "delete (1, 2) of ho", new Edit() {
            void apply(Editor e) {
                e.delete(1, 2);
            }
        });
        refuse(e, "delete (-1, 1)", new Edit() {
            void apply(Editor e) {
                e.delete(-1, 1);
            }
        });
        Editor n = kind.make("-12", 10, TextField.NUMERIC, peer);
        refuse(n, "delete (1, 2) of NUMERIC -12", new Edit() {
            void apply(Editor e) {
                e.delete(1, 2);
            }
        });
    }

    private void inputModes(Kind kind) {
        Editor e = kind.make(null, 10, TextField.ANY, peer);
        String mode = "UCB_BASIC_LATIN";
        e.setInitialInputMode(mode);
        line("set a mode" + told());
        e.setInitialInputMode(mode);
        line("the same String" + told());
        e.setInitialInputMode(new String(mode));
        line("an equal but distinct String" + told());
        e.setInitialInputMode(null);
        e.setInitialInputMode(null);
        line("null twice" + told());
    }

    private void userText(Kind kind) {
        Editor e = kind.make("12", 10, TextField.NUMERIC | TextField.PASSWORD, peer);
        e.setTextInternal("-42");
        show("user text -42", e);
        refuse(e, "user text 4-2", new Edit() {
            void apply(Editor e) {
                e.setTextInternal("4-2");
            }
        });
        refuse(e, "user text of 11 digits", new Edit() {
            void apply(Editor e) {
                e.setTextInternal("01234567890");
            }
        });
    }

    // The Form delivers the user's edit to its item state listener later,
    // on the display event thread, once.
    private void userEditInForm() {
        System.out.println("- user edit in a Form");
        Form f = new Form("form");
        final TextField field = new TextField("name", null, 20, TextField.ANY);
        f.append(field);
        Recorder r = new Recorder();
        r.editor = field;
        UiAccess.setTextFieldListener(f, r);
        f.setItemStateListener(new ItemStateListener() {
            public void itemStateChanged(Item item) {
                System.out.println("itemStateChanged " + item.getLabel() + " [" + ((TextField) item).getString()
                    + "] on the event thread: " + (Thread.currentThread() == eventThread));
            }
        });
        UiAccess.setTextInternal(field, "typed");
        TestDisplay.settle(display);
        System.out.println("peer told [" + r.log + "]");
        try {
            UiAccess.setTextInternal(field, "twenty-one characters");
        } catch (IllegalArgumentException e) {
            System.out.println("too long a user text: " + e + ", [" + field.getString() + "]");
        }
        TestDisplay.settle(display);
        System.out.println("no itemStateChanged for it");
        UiAccess.setTextInternal(field, "typed");  // the commit when the focus leaves
        TestDisplay.settle(display);
        System.out.println("nor for the same text again");
    }

    // ---------------------------------------------------------------- helpers

    private void line(String s) {
        out.append(s).append('\n');
    }

    private void show(String what, Editor e) {
        line(what + ": [" + e.getString() + "]/" + e.getMaxSize() + told());
    }

    // The edit throws; text, capacity and peer stay as they were.
    private void refuse(Editor e, String what, Edit edit) {
        String text = e.getString();
        int max = e.getMaxSize();
        try {
            edit.apply(e);
            line(what + ": not refused");
        } catch (RuntimeException x) {
            boolean same = text.equals(e.getString()) && max == e.getMaxSize() && e.size() == text.length();
            line(what + ": " + x + (same ? ", unchanged" : ", changed to [" + e.getString() + "]") + told());
        }
    }

    private String told() {
        String s = peer.log.length() == 0 ? "; told nothing" : "; told " + peer.log;
        peer.log.setLength(0);
        return s;
    }

    abstract static class Edit {
        abstract void apply(Editor e);
    }

    // One editor, through the members both kinds have.
    abstract static class Editor {
        abstract String getString();
        abstract int getChars(char[] data);
        abstract int size();
        abstract int getMaxSize();
        abstract int setMaxSize(int n);
        abstract int getConstraints();
        abstract void setConstraints(int c);
        abstract int getCaretPosition();
        abstract void setString(String s);
        abstract void setChars(char[] data, int offset, int length);
        abstract void insert(String s, int position);
        abstract void insert(char[] data, int offset, int length, int position);
        abstract void delete(int offset, int length);
        abstract void setInitialInputMode(String mode);
        abstract void setTextInternal(String s);
    }

    // Makes an editor of one kind, told to the recorder when there is one.
    abstract static class Kind {
        abstract Editor make(String text, int maxSize, int constraints, Recorder r);
    }

    static final class FieldKind extends Kind {
        Editor make(String text, int maxSize, int constraints, Recorder r) {
            final TextField t = new TextField("field", text, maxSize, constraints);
            if (r != null) {
                Form f = new Form("holder");
                f.append(t);
                UiAccess.setTextFieldListener(f, r);
                r.editor = t;
            }
            return new Editor() {
                String getString() { return t.getString(); }
                int getChars(char[] data) { return t.getChars(data); }
                int size() { return t.size(); }
                int getMaxSize() { return t.getMaxSize(); }
                int setMaxSize(int n) { return t.setMaxSize(n); }
                int getConstraints() { return t.getConstraints(); }
                void setConstraints(int c) { t.setConstraints(c); }
                int getCaretPosition() { return t.getCaretPosition(); }
                void setString(String s) { t.setString(s); }
                void setChars(char[] d, int o, int n) { t.setChars(d, o, n); }
                void insert(String s, int p) { t.insert(s, p); }
                void insert(char[] d, int o, int n, int p) { t.insert(d, o, n, p); }
                void delete(int o, int n) { t.delete(o, n); }
                void setInitialInputMode(String m) { t.setInitialInputMode(m); }
                void setTextInternal(String s) { UiAccess.setTextInternal(t, s); }
            };
        }
    }

    static final class BoxKind extends Kind {
        Editor make(String text, int maxSize, int constraints, Recorder r) {
            final TextBox t = new TextBox("box", text, maxSize, constraints);
            if (r != null) {
                UiAccess.setTextBoxListener(t, r);
                r.editor = t;
            }
            return new Editor() {
                String getString() { return t.getString(); }
                int getChars(char[] data) { return t.getChars(data); }
                int size() { return t.size(); }
                int getMaxSize() { return t.getMaxSize(); }
                int setMaxSize(int n) { return t.setMaxSize(n); }
                int getConstraints() { return t.getConstraints(); }
                void setConstraints(int c) { t.setConstraints(c); }
                int getCaretPosition() { return t.getCaretPosition(); }
                void setString(String s) { t.setString(s); }
                void setChars(char[] d, int o, int n) { t.setChars(d, o, n); }
                void insert(String s, int p) { t.insert(s, p); }
                void insert(char[] d, int o, int n, int p) { t.insert(d, o, n, p); }
                void delete(int o, int n) { t.delete(o, n); }
                void setInitialInputMode(String m) { t.setInitialInputMode(m); }
                void setTextInternal(String s) { UiAccess.setTextInternal(t, s); }
            };
        }
    }

    // The peer of both kinds: writes down each call, the same way for both.
    static final class Recorder implements TextFieldListener, TextBoxListener {
        final StringBuffer log = new StringBuffer();
        Object editor;

        private void note(Object target, String call) {
            log.append(log.length() == 0 ? "" : ", ").append(call);
            if (target != editor) {
                log.append(" on another editor");
            }
        }

        private static String quoted(String s) {
            return s == null ? "null" : "\"" + s + "\"";
        }

        public void textChanged(TextField f, int start, int count, String text) {
            note(f, "textChanged (" + start + ", " + count + ", " + quoted(text) + ")");
        }

        public void textChanged(TextBox b, int start, int count, String text) {
            note(b, "textChanged (" + start + ", " + count + ", " + quoted(text) + ")");
        }

        public void setConstraints(TextField f, int c) {
            note(f, "setConstraints (0x" + Integer.toHexString(c) + ")");
        }

        public void setConstraints(TextBox b, int c) {
            note(b, "setConstraints (0x" + Integer.toHexString(c) + ")");
        }

        public void setInitialInputMode(TextField f, String mode) {
            note(f, "setInitialInputMode (" + quoted(mode) + ")");
        }

        public void setInitialInputMode(TextBox b, String mode) {
            note(b, "setInitialInputMode (" + quoted(mode) + ")");
        }

        public void setMaxSize(TextField f, int size) {
            note(f, "setMaxSize (" + size + ")");
        }

        public void setMaxSize(TextBox b, int size) {
            note(b, "setMaxSize (" + size + ")");
        }

        // What the item and screen peers hear besides the text.
        public void addCommand(Item item, Command c) {
            note(item, "addCommand");
        }

        public void removeCommand(Item item, Command c) {
            note(item, "removeCommand");
        }

        public void setDefaultCommand(Item item, Command c) {
            note(item, "setDefaultCommand");
        }

        public void setLabel(Item item, String label) {
            note(item, "setLabel");
        }

        public void layoutChanged(Item item, int layout) {
            note(item, "layoutChanged");
        }

        public void setPreferredSize(Item item, int width, int height) {
            note(item, "setPreferredSize");
        }

        public void setItemCommandListener(Item item, ItemCommandListener l) {
            note(item, "setItemCommandListener");
        }

        public void shown(Display d, Displayable screen, Item focus) {
            note(screen, "shown");
        }

        public void hidden(Display d, Displayable screen) {
            note(screen, "hidden");
        }

        public void setTitle(Displayable screen, String title) {
            note(screen, "setTitle");
        }

        public void setTicker(Displayable screen, Ticker ticker, String text) {
            note(screen, "setTicker");
        }

        public void addCommand(Displayable screen, Command c) {
            note(screen, "addCommand");
        }

        public void removeCommand(Displayable screen, Command c) {
            note(screen, "removeCommand");
        }

        public void commandsChanged(Displayable screen) {
            note(screen, "commandsChanged");
        }

        public void setCommandListener(Displayable screen, CommandListener l) {
            note(screen, "setCommandListener");
        }
    }
}
