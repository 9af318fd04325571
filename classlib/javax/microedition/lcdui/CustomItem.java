package javax.microedition.lcdui;

import com.vylo.midp.lcdui.CustomItemListener;
import com.vylo.midp.lcdui.DisplayCapabilities;
import com.vylo.midp.lcdui.ItemListener;
import com.vylo.vm.AppErrorListeners;

// An item the application draws and drives itself. The look-and-feel
// paints it into an off-screen image through firePaint and forwards its
// input through the other fire* entry points, on the display event thread;
// each wraps the application's callback so that what it throws is reported
// and never reaches the look-and-feel. shown brackets showNotify and
// hideNotify; repaint and invalidate mean something only in between.
public abstract class CustomItem extends Item {
    protected static final int TRAVERSE_HORIZONTAL = 1;
    protected static final int TRAVERSE_VERTICAL = 2;
    protected static final int KEY_PRESS = 4;
    protected static final int KEY_RELEASE = 8;
    protected static final int KEY_REPEAT = 0x10;
    protected static final int POINTER_PRESS = 0x20;
    protected static final int POINTER_RELEASE = 0x40;
    protected static final int POINTER_DRAG = 0x80;
    protected static final int NONE = 0;

    // The content size a failing size query stands for.
    private static final int FALLBACK_SIZE = 10;

    private boolean shown;

    protected CustomItem(String label) {
        super(label);
    }

    // ---------------------------------------------------------------- application-facing

    public int getGameAction(int keyCode) {
        if (keyCode == 0) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentLookAndFeel().getCustomItemGameAction(this, keyCode);
        }
    }

    // Traversal and key press and release always; the rest as the device can.
    protected final int getInteractionModes() {
        synchronized (Display.LCDUI_LOCK) {
            DisplayCapabilities caps = Display.currentCapabilities();
            int modes = TRAVERSE_HORIZONTAL | TRAVERSE_VERTICAL | KEY_PRESS | KEY_RELEASE;
            if (caps.capabilityFlag9(this)) {
                modes |= POINTER_PRESS | POINTER_DRAG;
            }
            if (caps.capabilityFlag10(this)) {
                modes |= POINTER_RELEASE;
            }
            if (caps.capabilityFlag11(this)) {
                modes |= KEY_REPEAT;
            }
            return modes;
        }
    }

    protected final void invalidate() {
        synchronized (Display.LCDUI_LOCK) {
            if (shown) {
                Display.currentLookAndFeel().invalidateCustomItem(this);
            }
        }
    }

    protected final void repaint() {
        synchronized (Display.LCDUI_LOCK) {
            if (shown) {
                Display.currentLookAndFeel().repaintCustomItem(this);
            }
        }
    }

    protected final void repaint(int x, int y, int width, int height) {
        synchronized (Display.LCDUI_LOCK) {
            if (shown) {
                Display.currentLookAndFeel().repaintCustomItemRegion(this, x, y, width, height);
            }
        }
    }

    protected boolean traverse(int dir, int viewportWidth, int viewportHeight, int[] visRectInout) {
        return false;
    }

    protected void traverseOut() {
    }

    protected void hideNotify() {
    }

    protected void showNotify() {
    }

    protected void sizeChanged(int w, int h) {
    }

    protected void keyPressed(int keyCode) {
    }

    protected void keyReleased(int keyCode) {
    }

    protected void keyRepeated(int keyCode) {
    }

    protected abstract void paint(Graphics g, int w, int h);

    // ---------------------------------------------------------------- from the look-and-feel

    // The first paint of an item nobody announced shows it. The item is
    // cleared to white first, so a paint that fails leaves it blank.
    void firePaint(Graphics g, int width, int height) {
        try {
            if (!shown) {
                shown = true;
                showNotify();
            }
            int color = g.getColor();
            g.setColor(-1);
            g.fillRect(0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
            g.setColor(color);
            paint(g, width, height);
        } catch (Throwable t) {
            report(t);
        }
    }

    protected void pointerPressed(int x, int y) {
    }

    protected void pointerDragged(int x, int y) {
    }

    protected void pointerReleased(int x, int y) {
    }

    protected abstract int getMinContentWidth();

    protected abstract int getMinContentHeight();

    protected abstract int getPrefContentWidth(int height);

    protected abstract int getPrefContentHeight(int width);

    // The owning Form's peer listener for custom items.
    CustomItemListener getCustomItemListener() {
        Screen s = getParent();
        return s instanceof Form ? ((Form) s).getCustomItemListener() : null;
    }

    void fireHideNotify() {
        if (!shown) {
            return;
        }
        shown = false;
        try {
            hideNotify();
        } catch (Throwable t) {
            report(t);
        }
    }

    void fireShowNotify() {
        if (shown) {
            return;
        }
        shown = true;
        try {
            showNotify();
        } catch (Throwable t) {
            report(t);
        }
    }

    void fireSizeChanged(int width, int height) {
        try {
            sizeChanged(width, height);
        } catch (Throwable t) {
            report(t);
        }
    }

    void fireTraverseOut() {
        try {
            traverseOut();
        } catch (Throwable t) {
            report(t);
        }
    }

    boolean fireTraverse(int dir, int viewportWidth, int viewportHeight, int[] visRect) {
        try {
            return traverse(dir, viewportWidth, viewportHeight, visRect);
        } catch (Throwable t) {
            report(t);
            return false;
        }
    }

    void fireKeyPressed(int keyCode) {
        try {
            keyPressed(keyCode);
        } catch (Throwable t) {
            report(t);
        }
    }

    void fireKeyRepeated(int keyCode) {
        try {
            keyRepeated(keyCode);
        } catch (Throwable t) {
            report(t);
        }
    }

    void fireKeyReleased(int keyCode) {
        try {
            keyReleased(keyCode);
        } catch (Throwable t) {
            report(t);
        }
    }

    void firePointerPressed(int x, int y) {
        try {
            pointerPressed(x, y);
        } catch (Throwable t) {
            report(t);
        }
    }

    void firePointerDragged(int x, int y) {
        try {
            pointerDragged(x, y);
        } catch (Throwable t) {
            report(t);
        }
    }

    void firePointerReleased(int x, int y) {
        try {
            pointerReleased(x, y);
        } catch (Throwable t) {
            report(t);
        }
    }

    // The content sizes for the look-and-feel's layout; a failing query
    // stands for 10.
    int getPrefContentHeightTrusted(int width) {
        try {
            return getPrefContentHeight(width);
        } catch (Throwable t) {
            report(t);
            return FALLBACK_SIZE;
        }
    }

    int getPrefContentWidthTrusted(int height) {
        try {
            return getPrefContentWidth(height);
        } catch (Throwable t) {
            report(t);
            return FALLBACK_SIZE;
        }
    }

    int getMinContentHeightTrusted() {
        try {
            return getMinContentHeight();
        } catch (Throwable t) {
            report(t);
            return FALLBACK_SIZE;
        }
    }

    int getMinContentWidthTrusted() {
        try {
            return getMinContentWidth();
        } catch (Throwable t) {
            report(t);
            return FALLBACK_SIZE;
        }
    }

    ItemListener getItemListener() {
        return getCustomItemListener();
    }

    private void report(Throwable t) {
        AppErrorListeners.reportCallbackError(t, this, this);
    }
}
