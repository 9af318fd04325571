package javax.microedition.lcdui;

import com.vylo.midp.lcdui.CanvasListener;
import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.vm.AppErrorListeners;

// The low-level screen. Repaints are only marked here; the look-and-feel
// queues one request per canvas and later paints it through firePaint on
// the display event thread. Keys reach the application through the
// fire* entry points, which also keep one bit per game action.
public abstract class Canvas extends Displayable {
    public static final int UP = 1;
    public static final int DOWN = 6;
    public static final int LEFT = 2;
    public static final int RIGHT = 5;
    public static final int FIRE = 8;
    public static final int GAME_A = 9;
    public static final int GAME_B = 10;
    public static final int GAME_C = 11;
    public static final int GAME_D = 12;
    public static final int KEY_NUM0 = 48;
    public static final int KEY_NUM1 = 49;
    public static final int KEY_NUM2 = 50;
    public static final int KEY_NUM3 = 51;
    public static final int KEY_NUM4 = 52;
    public static final int KEY_NUM5 = 53;
    public static final int KEY_NUM6 = 54;
    public static final int KEY_NUM7 = 55;
    public static final int KEY_NUM8 = 56;
    public static final int KEY_NUM9 = 57;
    public static final int KEY_STAR = 42;
    public static final int KEY_POUND = 35;

    private static final int NOTHING_PENDING = 0;
    private static final int WHOLE_PENDING = 1;
    private static final int REGION_PENDING = 2;

    private boolean fullScreenMode;
    private boolean suppressKeyEvents;
    private int keyStates;
    // Keys pressed since the last read of the states, so that a press and
    // release between two polls is still seen once.
    private int pressedSinceRead;
    private int repaintState;
    private int regionX;
    private int regionY;
    private int regionWidth;
    private int regionHeight;
    private CanvasListener canvasListener;
    private Object graphicsLock;
    private boolean painting;

    protected Canvas() {
        super(null);
    }

    // ---------------------------------------------------------------- Displayable

    void setShown(Display d, Item focus) {
        super.setShown(d, focus);
        repaint();
    }

    void show() {
        super.show();
        fireVisibilityChanged(true);
        try {
            showNotify();
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, this, this);
        }
    }

    void hide() {
        fireVisibilityChanged(false);
        try {
            hideNotify();
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, this, this);
        }
        synchronized (Display.LCDUI_LOCK) {
            repaintState = NOTHING_PENDING;
        }
    }

    protected void sizeChanged(int w, int h) {
    }

    DisplayableListener getDisplayableListener() {
        return canvasListener;
    }

    // ---------------------------------------------------------------- keys

    public int getGameAction(int keyCode) {
        checkKeyCode(keyCode);
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentLookAndFeel().getGameAction(this, keyCode);
        }
    }

    public String getKeyName(int keyCode) {
        checkKeyCode(keyCode);
        synchronized (Display.LCDUI_LOCK) {
            NativeLookAndFeel ui = Display.currentNativeUi();
            if (ui == null) {
                throw new NullPointerException();
            }
            return ui.getKeyName(this, keyCode);
        }
    }

    public int getKeyCode(int gameAction) {
        if (gameAction < UP || gameAction > GAME_D) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentLookAndFeel().getKeyCode(this, gameAction);
        }
    }

    private static void checkKeyCode(int keyCode) {
        if (keyCode == 0 || keyCode >= 0x10000) {
            throw new IllegalArgumentException();
        }
    }

    public boolean hasPointerEvents() {
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentCapabilities().hasPointerEvents(this);
        }
    }

    public boolean hasPointerMotionEvents() {
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentCapabilities().hasPointerMotionEvents(this);
        }
    }

    public boolean hasRepeatEvents() {
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentCapabilities().hasRepeatEvents(this);
        }
    }

    public boolean isDoubleBuffered() {
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentCapabilities().isDoubleBuffered(this);
        }
    }

    protected void hideNotify() {
    }

    protected void showNotify() {
    }

    protected void keyPressed(int keyCode) {
    }

    protected void keyReleased(int keyCode) {
    }

    protected void keyRepeated(int keyCode) {
    }

    protected void pointerDragged(int x, int y) {
    }

    protected void pointerPressed(int x, int y) {
    }

    protected void pointerReleased(int x, int y) {
    }

    protected abstract void paint(Graphics g);

    // ---------------------------------------------------------------- painting

    void firePaint(Graphics g, int x, int y, int width, int height) {
        int state;
        int rx = 0;
        int ry = 0;
        int rw = 0;
        int rh = 0;
        synchronized (Display.LCDUI_LOCK) {
            state = repaintState;
            repaintState = NOTHING_PENDING;
            if (state == REGION_PENDING) {
                rx = regionX;
                ry = regionY;
                rw = regionWidth;
                rh = regionHeight;
            }
        }
        g.push_context();
        try {
            g.setColor(0);
            g.setFont(Font.getDefaultFont());
            g.setStrokeStyle(Graphics.SOLID);
            g.clipRect(x, y, width, height);
            g.setHardClip();
            if (state == REGION_PENDING) {
                g.clipRect(rx, ry, rw, rh);
            }
            painting = true;
            paint(g);
        } catch (NullPointerException e) {
            System.out.println("WARNING: Canvas.firePaint() NullPointerException");
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, this, this);
        } finally {
            painting = false;
            g.clearHardClip();
            g.pop_context();
        }
    }

    // With the LCDUI lock held.
    void forgetPendingRepaint() {
        repaintState = NOTHING_PENDING;
    }

    Object getGraphicsLock() {
        NativeLookAndFeel lf = Display.currentLookAndFeel();
        if (lf == null) {
            throw new NullPointerException();
        }
        if (graphicsLock == null) {
            graphicsLock = lf.getGraphicsLock();
        }
        return graphicsLock;
    }

    boolean isPainting() {
        return painting;
    }

    public final void repaint() {
        synchronized (Display.LCDUI_LOCK) {
            if (!isShown() || repaintState == WHOLE_PENDING) {
                return;
            }
            repaintState = WHOLE_PENDING;
            Display.currentLookAndFeel().repaintCanvas(this);
        }
    }

    public final void repaint(int x, int y, int width, int height) {
        synchronized (Display.LCDUI_LOCK) {
            if (!isShown()) {
                return;
            }
            if (repaintState == NOTHING_PENDING) {
                regionX = x;
                regionY = y;
                regionWidth = width;
                regionHeight = height;
                repaintState = REGION_PENDING;
            } else if (repaintState == WHOLE_PENDING) {
                return;
            } else {
                int left = Math.min(x, regionX);
                int top = Math.min(y, regionY);
                int right = Math.max(x + width, regionX + regionWidth);
                int bottom = Math.max(y + height, regionY + regionHeight);
                regionX = left;
                regionY = top;
                regionWidth = right - left;
                regionHeight = bottom - top;
            }
            Display.currentLookAndFeel().repaintCanvas(this);
        }
    }

    // The graphics lock first, then the LCDUI lock: the order of a flush.
    public final void serviceRepaints() {
        NativeLookAndFeel lf;
        synchronized (getGraphicsLock()) {
            synchronized (Display.LCDUI_LOCK) {
                if (repaintState == NOTHING_PENDING) {
                    Thread.yield();
                    return;
                }
                if (!isShown()) {
                    return;
                }
                lf = Display.currentLookAndFeel();
            }
        }
        lf.serviceRepaints(this);
    }

    // ---------------------------------------------------------------- full screen

    public void setFullScreenMode(boolean mode) {
        synchronized (Display.LCDUI_LOCK) {
            if (mode == fullScreenMode) {
                return;
            }
            fullScreenMode = mode;
            if (canvasListener != null) {
                canvasListener.setFullScreenMode(this, mode);
            }
        }
    }

    boolean isFullScreenMode() {
        return fullScreenMode;
    }

    void setCanvasListener(CanvasListener l) {
        synchronized (Display.LCDUI_LOCK) {
            canvasListener = l;
        }
    }

    // ---------------------------------------------------------------- events from the look-and-feel

    void fireKeyPressed(int keyCode) {
        synchronized (Display.LCDUI_LOCK) {
            int bit = 1 << (getGameAction(keyCode) & 31);
            keyStates |= bit;
            pressedSinceRead |= bit;
            if (suppressKeyEvents && bit != 1) {
                return;
            }
        }
        try {
            keyPressed(keyCode);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, this, this);
        }
    }

    void fireKeyRepeated(int keyCode) {
        if (suppressKeyEvents && getGameAction(keyCode) != 0) {
            return;
        }
        try {
            keyRepeated(keyCode);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, this, this);
        }
    }

    void fireKeyReleased(int keyCode) {
        synchronized (Display.LCDUI_LOCK) {
            int bit = 1 << (getGameAction(keyCode) & 31);
            keyStates &= ~bit;
            if (suppressKeyEvents && bit != 1) {
                return;
            }
        }
        try {
            keyReleased(keyCode);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, this, this);
        }
    }

    void firePointerPressed(int x, int y) {
        try {
            pointerPressed(x, y);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, this, this);
        }
    }

    void firePointerDragged(int x, int y) {
        try {
            pointerDragged(x, y);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, this, this);
        }
    }

    void firePointerReleased(int x, int y) {
        try {
            pointerReleased(x, y);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, this, this);
        }
    }

    void setSuppressKeyEvents(boolean suppress) {
        synchronized (Display.LCDUI_LOCK) {
            suppressKeyEvents = suppress;
        }
    }

    // The keys held now and those pressed since the previous call, which
    // this call forgets: a press and release between two polls shows once.
    int getKeyStates() {
        synchronized (Display.LCDUI_LOCK) {
            int states = keyStates | pressedSinceRead;
            pressedSinceRead = 0;
            return states;
        }
    }

    void fireVisibilityChanged(boolean visible) {
    }
}
