package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.midp.lcdui.TextBoxListener;

// The text editor screen. Its text model is the shared TextEditor; its
// peer is the listener the look-and-feel installs.
public class TextBox extends Screen {
    private final TextEditor editor;
    private TextBoxListener textBoxListener;
    // The text is one the system proposes (a name to replace): the box
    // shows it selected, so that typing replaces it. Set through UiAccess.
    boolean proposedText;

    public TextBox(String title, String text, int maxSize, int constraints) {
        super(title);
        editor = new TextEditor() {
            void tellTextChanged(int start, int count, String s) {
                if (textBoxListener != null) {
                    textBoxListener.textChanged(TextBox.this, start, count, s);
                }
            }

            void tellConstraints(int c) {
                if (textBoxListener != null) {
                    textBoxListener.setConstraints(TextBox.this, c);
                }
            }

            void tellInputMode(String mode) {
                if (textBoxListener != null) {
                    textBoxListener.setInitialInputMode(TextBox.this, mode);
                }
            }

            void tellMaxSize(int size) {
                if (textBoxListener != null) {
                    textBoxListener.setMaxSize(TextBox.this, size);
                }
            }

            int clampSize(int size) {
                return Display.currentNativeUi().clampTextBoxSize(TextBox.this, size);
            }

            boolean isPhoneNumberValid(char[] chars, int length) {
                return NativeLookAndFeel.isTextBoxValid(TextBox.this, chars, length);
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
            return Display.currentNativeUi().getTextBoxCaretPosition(this);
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

    // From the look-and-feel with the user's text, which its editor shows already.
    void setTextInternal(String text) {
        editor.setTextInternal(text);
    }

    void setTextBoxListener(TextBoxListener l) {
        synchronized (Display.LCDUI_LOCK) {
            textBoxListener = l;
        }
    }

    boolean isValid(char[] chars, int length) {
        return editor.isValid(chars, length);
    }

    DisplayableListener getDisplayableListener() {
        return textBoxListener;
    }
}
