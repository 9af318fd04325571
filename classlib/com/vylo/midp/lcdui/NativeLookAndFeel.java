package com.vylo.midp.lcdui;

import com.vylo.util.ObjectList;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.UiAccess;

// The look-and-feel of the Display: owns the display event loop and the
// device feedback, follows the Display's screen and place, and answers
// the display queries. Screens are not drawn yet: the screen set current
// is recorded as the one shown.
public final class NativeLookAndFeel implements DisplayCapabilities, DisplayListener {
    // The theme of the window system: background, foreground, highlighted
    // background, highlighted foreground, border, highlighted border.
    private static final int[] THEME_COLORS = {0xffffff, 0x000000, 0x316ac5, 0xffffff, 0x808080, 0x316ac5};
    private static final int BORDER_PLAIN = 0;
    private static final int BORDER_DOTTED = 1;

    private Display display;
    public final DeviceFeedback deviceFeedback;
    public final DisplayEventLoop eventLoop;
    private Displayable shownDisplayable;
    public final Object paintLock = new Object();
    public final Object repaintLock = new Object();
    public final Object serialLock = new Object();
    final ObjectList pendingRepaints = new ObjectList(10, 0);

    public NativeLookAndFeel() {
        eventLoop = new DisplayEventLoop();
        deviceFeedback = new DeviceFeedback(eventLoop);
        openUpcallChannel();
    }

    // The form window's upcall channel lives while a look-and-feel holds it.
    private static native void openUpcallChannel();

    public static native void closeUpcallChannel();

    public static native int upcallChannelUsers();

    public void setDisplay(Display d) {
        if (display == null) {
            display = d;
        }
    }

    public Display getDisplay() {
        return display;
    }

    public Displayable getShownDisplayable() {
        return shownDisplayable;
    }

    // ---------------------------------------------------------------- DisplayListener

    public void setCurrent(Display d, Displayable current) {
        synchronized (UiAccess.getLCDUILock()) {
            shownDisplayable = current;
        }
    }

    public void uncovered(Display d) {
    }

    public void foreground(Display d) {
        eventLoop.attach();
    }

    public void background(Display d) {
        eventLoop.detach();
    }

    public void rotate(Display d) {
    }

    // ---------------------------------------------------------------- queries

    public int getColor(Display d, int colorSpecifier) {
        return THEME_COLORS[colorSpecifier];
    }

    public int getBorderStyle(Display d, boolean highlighted) {
        return highlighted ? BORDER_DOTTED : BORDER_PLAIN;
    }

    // The form window has no preferred image sizes.
    public int getBestImageWidth(Display d, int type) {
        return -1;
    }

    public int getBestImageHeight(Display d, int type) {
        return -1;
    }

    public int getDisplayableWidth(Displayable screen) {
        return ScreenInfo.screenWidth;
    }

    public int getDisplayableHeight(Displayable screen) {
        return ScreenInfo.screenHeight;
    }

    // Queues r behind pending repaints; with none, the Display runs it.
    public boolean callSerially(Runnable r) {
        synchronized (repaintLock) {
            if (pendingRepaints.size() == 0) {
                return false;
            }
        }
        synchronized (serialLock) {
            pendingRepaints.addElement(r);
        }
        return true;
    }

    public void refresh(int x, int y, int width, int height) {
    }

    // ---------------------------------------------------------------- DisplayCapabilities

    public int capabilityValue0(Object asker) {
        return ScreenInfo.screenWidth;
    }

    public int capabilityValue1(Object asker) {
        return ScreenInfo.screenHeight;
    }

    public boolean isColor(Object asker) {
        return ScreenInfo.isColor;
    }

    public int numColors(Object asker) {
        return 1 << (ScreenInfo.colorDepth & 31);
    }

    public int numAlphaLevels(Object asker) {
        return ScreenInfo.alphaLevels;
    }

    public boolean hasPointerEvents(Object asker) {
        return ScreenInfo.hasPointerEvents;
    }

    public boolean hasPointerMotionEvents(Object asker) {
        return ScreenInfo.hasPointerEvents;
    }

    public boolean hasRepeatEvents(Object asker) {
        return ScreenInfo.hasRepeatEvents;
    }

    public boolean isDoubleBuffered(Object asker) {
        return ScreenInfo.isDoubleBuffered;
    }

    public boolean capabilityFlag9(Object asker) {
        return ScreenInfo.hasPointerEvents;
    }

    public boolean capabilityFlag10(Object asker) {
        return ScreenInfo.hasPointerEvents;
    }

    public boolean capabilityFlag11(Object asker) {
        return ScreenInfo.hasRepeatEvents;
    }
}
