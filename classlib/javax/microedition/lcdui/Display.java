package javax.microedition.lcdui;

import com.vylo.ams.TaskManager;
import com.vylo.midp.MIDletMap;
import com.vylo.midp.lcdui.DisplayCapabilities;
import com.vylo.midp.lcdui.DisplayEventLoop;
import com.vylo.midp.lcdui.DisplayListener;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.midp.lcdui.NetworkIndicator;
import com.vylo.midp.lcdui.NetworkIndicatorTarget;
import com.vylo.vm.AppErrorListeners;

import javax.microedition.midlet.MIDlet;

// The manager of the screen. setCurrent only records the wish; the switch
// runs later on the display event thread, in the same serial runner as the
// Runnables of callSerially. Every screen state of the package is guarded
// by the one LCDUI lock.
public class Display {
    public static final int LIST_ELEMENT = 1;
    public static final int CHOICE_GROUP_ELEMENT = 2;
    public static final int ALERT = 3;
    public static final int COLOR_BACKGROUND = 0;
    public static final int COLOR_FOREGROUND = 1;
    public static final int COLOR_HIGHLIGHTED_BACKGROUND = 2;
    public static final int COLOR_HIGHLIGHTED_FOREGROUND = 3;
    public static final int COLOR_BORDER = 4;
    public static final int COLOR_HIGHLIGHTED_BORDER = 5;

    private static final int FIRST_RUNNABLES = 32;

    static final Object LCDUI_LOCK = new Object();
    private static Display foreground;
    private static Display shared;

    static {
        new Object();
        new DefaultDisplayCapabilities();
    }

    private NativeLookAndFeel lookAndFeel;
    boolean creationFlag;
    DisplayEventLoop eventLoop;
    private final MIDletMap context;
    private DisplayCapabilities capabilities;
    private NativeLookAndFeel nativeUi;
    private DisplayListener listener;
    private Displayable current;
    private Displayable pending;
    private Item pendingItem;
    private boolean pendingFlag;
    private boolean hidden;
    private Runnable[] incoming;
    private int incomingCount;
    private Runnable[] running;
    private int runningCount;
    private final NetworkIndicatorTarget indicatorTarget;
    private final DisplaySerialRunner serialRunner;

    Display(NativeLookAndFeel lf) {
        creationFlag = false;
        incoming = new Runnable[FIRST_RUNNABLES];
        running = new Runnable[FIRST_RUNNABLES];
        indicatorTarget = new NetworkIndicatorTarget(this);
        serialRunner = new DisplaySerialRunner(this);
        context = MIDletMap.current();
        setLookAndFeel(lf);
    }

    // ---------------------------------------------------------------- statics

    public static Display getDisplay(MIDlet m) {
        if (m == null) {
            throw new NullPointerException();
        }
        if (shared == null) {
            throw new IllegalStateException();
        }
        synchronized (LCDUI_LOCK) {
            MIDletMap map = MIDletMap.current();
            if (map.display == null) {
                map.display = shared;
            }
            return (Display) map.display;
        }
    }

    static Display createDisplay(Object a, Object b) {
        synchronized (LCDUI_LOCK) {
            Display d = new Display(createLookAndFeel());
            shared = d;
            d.creationFlag = true;
            return d;
        }
    }

    static NativeLookAndFeel createLookAndFeel() {
        return new NativeLookAndFeel();
    }

    static Display current() {
        MIDletMap map = MIDletMap.current();
        if (map != null && map.display != null) {
            return (Display) map.display;
        }
        return shared;
    }

    static DisplayCapabilities currentCapabilities() {
        return current().capabilities;
    }

    static NativeLookAndFeel currentLookAndFeel() {
        Display d = current();
        if (d == null) {
            throw new NullPointerException();
        }
        return d.lookAndFeel;
    }

    static NativeLookAndFeel currentNativeUi() {
        return current().nativeUi;
    }

    public static Display getForegroundDisplay() {
        return foreground;
    }

    static void switchForeground(Display from, Display to) {
        if (from != null) {
            deactivate(from);
        }
        if (to != null) {
            activate(to);
        }
    }

    static void activate(Display d) {
        synchronized (LCDUI_LOCK) {
            foreground = d;
            shared = d;
            d.hidden = false;
            d.listener.foreground(d);
            NetworkIndicator.setTarget(d.indicatorTarget);
        }
        Displayable screen = d.current;
        if (screen != null && !d.hidden) {
            MIDletMap saved = MIDletMap.current();
            MIDletMap.setCurrent(d.context);
            try {
                screen.show();
                synchronized (LCDUI_LOCK) {
                    screen.setShown(d, null);
                }
            } finally {
                MIDletMap.setCurrent(saved);
            }
        }
    }

    static void deactivate(Display d) {
        Displayable screen = d.current;
        if (screen != null && !d.hidden) {
            MIDletMap saved = MIDletMap.current();
            MIDletMap.setCurrent(d.context);
            try {
                synchronized (LCDUI_LOCK) {
                    screen.setShown(null, null);
                }
                screen.hide();
            } finally {
                MIDletMap.setCurrent(saved);
            }
        }
        synchronized (LCDUI_LOCK) {
            NetworkIndicator.setTarget(null);
            d.listener.background(d);
            if (foreground == d) {
                foreground = null;
            }
            d.hidden = true;
        }
    }

    // ---------------------------------------------------------------- look-and-feel

    void setLookAndFeel(NativeLookAndFeel lf) {
        if (lf == null) {
            throw new NullPointerException();
        }
        if (lookAndFeel != null) {
            NativeLookAndFeel.closeUpcallChannel();
            throw new IllegalStateException();
        }
        lookAndFeel = lf;
        capabilities = lf;
        nativeUi = lf;
        listener = lf;
        lf.setDisplay(this);
        eventLoop = lf.eventLoop;
    }

    NativeLookAndFeel getLookAndFeel() {
        return lookAndFeel;
    }

    public boolean isColor() {
        synchronized (LCDUI_LOCK) {
            return capabilities.isColor(this);
        }
    }

    public int numColors() {
        synchronized (LCDUI_LOCK) {
            return capabilities.numColors(this);
        }
    }

    public int numAlphaLevels() {
        synchronized (LCDUI_LOCK) {
            return capabilities.numAlphaLevels(this);
        }
    }

    public int getColor(int specifier) {
        synchronized (LCDUI_LOCK) {
            if (specifier < COLOR_BACKGROUND || specifier > COLOR_HIGHLIGHTED_BORDER) {
                throw new IllegalArgumentException();
            }
            return nativeUi.getColor(this, specifier);
        }
    }

    public int getBorderStyle(boolean highlighted) {
        synchronized (LCDUI_LOCK) {
            return nativeUi.getBorderStyle(this, highlighted);
        }
    }

    public int getBestImageWidth(int type) {
        synchronized (LCDUI_LOCK) {
            if (type < LIST_ELEMENT || type > ALERT) {
                throw new IllegalArgumentException();
            }
            return nativeUi.getBestImageWidth(this, type);
        }
    }

    public int getBestImageHeight(int type) {
        synchronized (LCDUI_LOCK) {
            if (type < LIST_ELEMENT || type > ALERT) {
                throw new IllegalArgumentException();
            }
            return nativeUi.getBestImageHeight(this, type);
        }
    }

    public boolean flashBacklight(int duration) {
        if (duration < 0) {
            throw new IllegalArgumentException();
        }
        synchronized (LCDUI_LOCK) {
            if (foreground != this || !lookAndFeel.deviceFeedback.backlightSupported) {
                return false;
            }
            if (duration == 0) {
                lookAndFeel.deviceFeedback.stopBacklight();
                return true;
            }
            return lookAndFeel.deviceFeedback.flashBacklight(duration);
        }
    }

    public boolean vibrate(int duration) {
        if (duration < 0) {
            throw new IllegalArgumentException();
        }
        synchronized (LCDUI_LOCK) {
            if (foreground != this || !lookAndFeel.deviceFeedback.vibratorSupported) {
                return false;
            }
            if (duration == 0) {
                lookAndFeel.deviceFeedback.cancelVibration();
                return true;
            }
            return lookAndFeel.deviceFeedback.vibrate(duration);
        }
    }

    // ---------------------------------------------------------------- screens

    public Displayable getCurrent() {
        return creationFlag ? pending : current;
    }

    public void setCurrent(Displayable d) {
        if (d == null) {
            requestMIDletBackground();
            return;
        }
        synchronized (LCDUI_LOCK) {
            Displayable effective = pendingFlag ? pending : current;
            if (d != effective) {
                if (d instanceof Alert) {
                    Displayable next = effective;
                    if (next instanceof Alert) {
                        next = ((Alert) next).getNextScreen();
                    }
                    ((Alert) d).setNextScreen(this, next);
                }
                requestSwitch(d, null);
            }
        }
        requestMIDletForeground();
    }

    public void setCurrent(Alert alert, Displayable next) {
        if (alert == null || next == null) {
            throw new NullPointerException();
        }
        if (next instanceof Alert) {
            throw new IllegalArgumentException();
        }
        synchronized (LCDUI_LOCK) {
            alert.setNextScreen(this, next);
            requestSwitch(alert, null);
        }
        requestMIDletForeground();
    }

    public void setCurrentItem(Item item) {
        if (item == null) {
            throw new NullPointerException();
        }
        synchronized (LCDUI_LOCK) {
            Screen owner = item.getParent();
            if (owner == null || owner instanceof Alert) {
                throw new IllegalStateException();
            }
            requestSwitch(owner, item);
        }
        requestMIDletForeground();
    }

    void forceCurrent(Displayable d) {
        synchronized (LCDUI_LOCK) {
            requestSwitch(d, null);
        }
    }

    // Called with the LCDUI lock held.
    private void requestSwitch(Displayable d, Item item) {
        pending = d;
        pendingItem = item;
        pendingFlag = true;
        eventLoop.postSerialCall(serialRunner);
    }

    void requestMIDletBackground() {
        TaskManager.requestForeground(this, false);
    }

    void requestMIDletForeground() {
        TaskManager.requestForeground(this, true);
    }

    // ---------------------------------------------------------------- serial calls

    public void callSerially(Runnable r) {
        synchronized (LCDUI_LOCK) {
            if (!lookAndFeel.callSerially(r)) {
                requestCallSerially(r);
            }
        }
    }

    // Callers hold the LCDUI lock. The array doubles when full, never shrinks.
    void requestCallSerially(Runnable r) {
        if (incomingCount == incoming.length) {
            Runnable[] grown = new Runnable[incoming.length * 2];
            System.arraycopy(incoming, 0, grown, 0, incomingCount);
            incoming = grown;
        }
        incoming[incomingCount++] = r;
        eventLoop.postSerialCall(serialRunner);
    }

    int incomingCapacity() {
        return incoming.length;
    }

    // The serial runner: the pending switch, then the Runnables queued so far.
    void handleEvents() {
        synchronized (LCDUI_LOCK) {
            if (pendingFlag) {
                Displayable old = current;
                Displayable next = pending;
                boolean fg = foreground == this;
                current = next;
                pending = null;
                Item item = pendingItem;
                pendingItem = null;
                pendingFlag = false;
                boolean wasHidden = hidden;
                if (fg) {
                    if (old != null && !wasHidden) {
                        old.setShown(null, null);
                    }
                    if (next != null) {
                        next.show();
                    }
                }
                listener.setCurrent(this, current);
                if (wasHidden) {
                    listener.uncovered(this);
                }
                hidden = false;
                if (fg) {
                    // setObscured (true) has hidden the old screen already
                    if (old != null && !wasHidden) {
                        old.hide();
                    }
                    if (next != null) {
                        next.setShown(this, item);
                    }
                }
            }
            if (incomingCount != 0) {
                Runnable[] swap = running;
                running = incoming;
                incoming = swap;
                runningCount = incomingCount;
                incomingCount = 0;
            }
        }
        if (runningCount != 0) {
            for (int i = 0; i != runningCount; i++) {
                Runnable r = running[i];
                running[i] = null;
                try {
                    r.run();
                } catch (Throwable t) {
                    AppErrorListeners.reportCallbackError(t, r, this);
                }
            }
            runningCount = 0;
        }
    }

    // From the look-and-feel when its window is covered or uncovered.
    void setObscured(boolean obscured) {
        Displayable screen = current;
        if (screen != null) {
            if (obscured) {
                screen.setShown(null, null);
                screen.hide();
            } else {
                screen.show();
                screen.setShown(this, null);
            }
        }
        hidden = obscured;
    }

    void control(boolean start) {
        if (start) {
            eventLoop.startThread();
        } else {
            removeLookAndFeel();
        }
    }

    private void removeLookAndFeel() {
        NativeLookAndFeel.closeUpcallChannel();
        lookAndFeel = null;
    }

    void setMIDletTrusted(boolean trusted) {
    }

    void refresh(int x, int y, int width, int height) {
        current().lookAndFeel.refresh(x, y, width, height);
    }

    void requestScreenRotation() {
        synchronized (LCDUI_LOCK) {
            listener.rotate(this);
        }
    }
}
