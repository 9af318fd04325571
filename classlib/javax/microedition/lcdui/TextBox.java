package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.midp.lcdui.TextBoxListener;

// Skeleton: completed with the text editors; these are the look-and-feel's entries.
public class TextBox extends Screen {
    public TextBox(String title, String text, int maxSize, int constraints) {
        super(title);
    }

    DisplayableListener getDisplayableListener() {
        return null;
    }

    void setTextBoxListener(TextBoxListener l) {
    }

    void setTextInternal(String text) {
    }
}
