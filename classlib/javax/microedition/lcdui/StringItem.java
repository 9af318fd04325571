package javax.microedition.lcdui;

import com.vylo.midp.lcdui.ItemListener;
import com.vylo.midp.lcdui.StringItemListener;

// A label and a text. The requested appearance is what the application
// asked for; the shown one follows the commands (a button without commands
// is plain text), and the look-and-feel rebuilds its item when it changes.
// The form natives read these fields: keep their order.
public class StringItem extends Item {
    private String text;
    private int appearanceMode;
    private int shownAppearanceMode;
    private Font font;

    public StringItem(String label, String text) {
        this(label, text, PLAIN);
    }

    public StringItem(String label, String text, int appearanceMode) {
        super(label);
        if (appearanceMode < PLAIN || appearanceMode > BUTTON) {
            throw new IllegalArgumentException();
        }
        this.text = text;
        this.appearanceMode = appearanceMode;
        shownAppearanceMode = effectiveAppearance(appearanceMode);
    }

    public void setText(String text) {
        synchronized (Display.LCDUI_LOCK) {
            this.text = text;
            StringItemListener peer = getStringItemListener();
            if (peer != null) {
                peer.setText(this, text);
            }
        }
    }

    public String getText() {
        return text;
    }

    // The requested mode, whatever is shown.
    public int getAppearanceMode() {
        return appearanceMode;
    }

    public Font getFont() {
        synchronized (Display.LCDUI_LOCK) {
            if (font != null) {
                return font;
            }
            return Display.currentNativeUi().getStringItemFont(this);
        }
    }

    public void setFont(Font font) {
        synchronized (Display.LCDUI_LOCK) {
            this.font = font;
            StringItemListener peer = getStringItemListener();
            if (peer != null) {
                peer.setFont(this, font);
            }
        }
    }

    StringItemListener getStringItemListener() {
        Screen s = getParent();
        return s instanceof Form ? ((Form) s).getStringItemListener() : null;
    }

    public void addCommand(Command c) {
        synchronized (Display.LCDUI_LOCK) {
            addCommandImpl(c);
            updateAppearance();
        }
    }

    public void removeCommand(Command c) {
        if (c == null) {
            return;
        }
        synchronized (Display.LCDUI_LOCK) {
            removeCommandImpl(c);
            updateAppearance();
        }
    }

    ItemListener getItemListener() {
        return getStringItemListener();
    }

    // A locked size leaves nothing to shrink or expand.
    int getCurrentLayout() {
        int current = super.getCurrentLayout();
        if (getPreferredWidthValue() != -1 || getPreferredHeightValue() != -1) {
            return current & ~(LAYOUT_SHRINK | LAYOUT_EXPAND | LAYOUT_VEXPAND);
        }
        return current;
    }

    void setPreferredSizeImpl(int width, int height) {
        int before = getCurrentLayout();
        super.setPreferredSizeImpl(width, height);
        int after = getCurrentLayout();
        if (after != before) {
            ItemListener peer = getItemListener();
            if (peer != null) {
                peer.layoutChanged(this, after);
            }
        }
    }

    // After each command change, under the LCDUI lock.
    private void updateAppearance() {
        int shown = effectiveAppearance(appearanceMode);
        if (shown == shownAppearanceMode) {
            return;
        }
        shownAppearanceMode = shown;
        StringItemListener peer = getStringItemListener();
        if (peer != null) {
            peer.appearanceChanged(this, shown);
        }
    }
}
