package javax.microedition.lcdui;

import com.vylo.midp.lcdui.ItemListener;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.midp.lcdui.SpacerListener;

// Empty room between items: a minimum size no larger than the screen, and
// never a label or a command. The form natives read these fields: keep
// their order.
public class Spacer extends Item {
    private int minWidth;
    private int minHeight;

    public Spacer(int minWidth, int minHeight) {
        if (minWidth < 0 || minHeight < 0) {
            throw new IllegalArgumentException();
        }
        this.minWidth = minWidth;
        this.minHeight = minHeight;
        setMinimumSizeImpl(minWidth, minHeight);
    }

    public void setMinimumSize(int minWidth, int minHeight) {
        if (minWidth < 0 || minHeight < 0) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUI_LOCK) {
            setMinimumSizeImpl(minWidth, minHeight);
        }
    }

    void setMinimumSizeImpl(int width, int height) {
        int w = NativeLookAndFeel.clampSpacerWidth(this, width);
        int h = NativeLookAndFeel.clampSpacerHeight(this, height);
        if (w == minWidth && h == minHeight) {
            return;
        }
        minWidth = w;
        minHeight = h;
        SpacerListener peer = getSpacerListener();
        if (peer != null) {
            peer.setMinimumSize(this, w, h);
        }
    }

    int getMinWidth() {
        return minWidth;
    }

    int getMinHeight() {
        return minHeight;
    }

    SpacerListener getSpacerListener() {
        Screen s = getParent();
        return s instanceof Form ? ((Form) s).getSpacerListener() : null;
    }

    public void setLabel(String label) {
        throw new IllegalStateException();
    }

    public void addCommand(Command c) {
        throw new IllegalStateException();
    }

    public void setDefaultCommand(Command c) {
        throw new IllegalStateException();
    }

    ItemListener getItemListener() {
        return getSpacerListener();
    }
}
