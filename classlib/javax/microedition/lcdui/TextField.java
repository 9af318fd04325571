package javax.microedition.lcdui;

import com.vylo.midp.lcdui.ItemListener;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.midp.lcdui.TextFieldListener;

// The text editor item of a Form. Its text model is the shared TextEditor;
// its peer is the owning Form's TextField listener.
public class TextField extends Item {
    public static final int ANY = 0;
    public static final int EMAILADDR = 1;
    public static final int NUMERIC = 2;
    public static final int PHONENUMBER = 3;
    public static final int URL = 4;
    public static final int DECIMAL = 5;
    public static final int PASSWORD = 0x10000;
    public static final int UNEDITABLE = 0x20000;
    public static final int SENSITIVE = 0x40000;
    public static final int NON_PREDICTIVE = 0x80000;
    public static final int INITIAL_CAPS_WORD = 0x100000;
    public static final int INITIAL_CAPS_SENTENCE = 0x200000;
    public static final int CONSTRAINT_MASK = 0xFFFF;

    private final TextEditor editor;

    public TextField(String label, String text, int maxSize, int constraints) {
        super(label);
        editor = new TextEditor() {
            void tellTextChanged(int start, int count, String s) {
                TextFieldListener peer = getTextFieldListener();
                if (peer != null) {
                    peer.textChanged(TextField.this, start, count, s);
                }
            }

            void tellConstraints(int c) {
                TextFieldListener peer = getTextFieldListener();
                if (peer != null) {
                    peer.setConstraints(TextField.this, c);
                }
            }

            void tellInputMode(String mode) {
                TextFieldListener peer = getTextFieldListener();
                if (peer != null) {
                    peer.setInitialInputMode(TextField.this, mode);
                }
            }

            void tellMaxSize(int size) {
                TextFieldListener peer = getTextFieldListener();
                if (peer != null) {
                    peer.setMaxSize(TextField.this, size);
                }
            }

            int clampSize(int size) {
                return Display.currentNativeUi().clampTextFieldSize(TextField.this, size);
            }

            boolean isPhoneNumberValid(char[] chars, int length) {
                return NativeLookAndFeel.isTextFieldValid(TextField.this, chars, length);
            }
        };
        editor.init(text, maxSize, constraints);
    }

    public void setInitialInputMode(String characterSubset) {
        editor.setInitialInputMode(characterSubset);
    }

    public void delete(int offset, int length) {
        editor.delete(offset, length);
    }

    public int getCaretPosition() {
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentNativeUi().getTextFieldCaretPosition(this);
        }
    }

    public int getChars(char[] data) {
        return editor.getChars(data);
    }

    public int getMaxSize() {
        return editor.getMaxSize();
    }

    public int getConstraints() {
        return editor.getConstraints();
    }

    public void setConstraints(int constraints) {
        editor.setConstraints(constraints);
    }

    public int setMaxSize(int maxSize) {
        return editor.setMaxSize(maxSize);
    }

    public void setString(String text) {
        editor.setString(text);
    }

    public void setChars(char[] data, int offset, int length) {
        editor.setChars(data, offset, length);
    }

    public void insert(char[] data, int offset, int length, int position) {
        editor.insert(data, offset, length, position);
    }

    public void insert(String src, int position) {
        editor.insert(src, position);
    }

    public String getString() {
        return editor.getString();
    }

    public int size() {
        return editor.size();
    }

    // From the look-and-feel with the user's text, which its editor shows
    // already; the Form's item state listener hears of a change later. A
    // field reports its text on every commit, changed or not.
    void setTextInternal(String text) {
        if (editor.setTextInternal(text)) {
            fireItemStateChanged();
        }
    }

    TextFieldListener getTextFieldListener() {
        Screen owner = getParent();
        return owner instanceof Form ? ((Form) owner).getTextFieldListener() : null;
    }

    boolean isValid(char[] chars, int length) {
        return editor.isValid(chars, length);
    }

    ItemListener getItemListener() {
        return getTextFieldListener();
    }
}
