package com.vylo.midp.lcdui;

import com.vylo.util.ObjectList;
import com.vylo.vm.AppErrorListeners;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.Ticker;
import javax.microedition.lcdui.UiAccess;
import javax.microedition.lcdui.game.GameCanvas;

// The look-and-feel of the Display: owns the display event loop and the
// device feedback, follows the Display's screen and place, and answers
// the display queries. A Canvas is painted into one shared off-screen
// image and flushed to the screen window; other screens are only recorded
// as the one shown.
public final class NativeLookAndFeel implements DisplayCapabilities, DisplayListener, CanvasListener {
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
    // Serial calls held back behind pending repaints; the lists swap at
    // every paint.
    private ObjectList deferredCalls = new ObjectList(10, 0);
    private ObjectList runningCalls = new ObjectList(10, 0);
    private final RepaintDispatcher repaintDispatcher;
    private int canvasImageWidth;
    private int canvasImageHeight;
    // The shared off-screen image of the shown Canvas, made at its first paint.
    static Image canvasImage;
    static Graphics canvasGraphics;

    public NativeLookAndFeel() {
        repaintDispatcher = new RepaintDispatcher(this);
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
            if (current != shownDisplayable) {
                setCurrent(current, true);
            }
        }
    }

    // With the LCDUI lock held.
    void setCurrent(Displayable d, boolean dropPendingRepaints) {
        if (dropPendingRepaints) {
            dropPendingRepaints();
        }
        if (shownDisplayable instanceof Canvas) {
            DisplayableListeners.install(shownDisplayable, null);
        }
        removeCurrent();
        canvasGraphics = null;
        canvasImage = null;
        shownDisplayable = d;
        if (d instanceof Canvas) {
            Canvas c = (Canvas) d;
            // A GameCanvas shows the same way: its buffer reaches the
            // window through the flushes.
            showCanvas(UiAccess.isFullScreenMode(c));
            DisplayableListeners.install(c, this);
        }
    }

    // The repaints asked for the old screen are dropped; the serial calls
    // that waited behind them go to the Display's queue, which runs them
    // after the switch outside every lock (one may take the graphics lock).
    private void dropPendingRepaints() {
        synchronized (repaintLock) {
            if (pendingRepaints.size() == 0) {
                return;
            }
            ObjectList calls;
            synchronized (serialLock) {
                calls = deferredCalls;
                deferredCalls = runningCalls;
                runningCalls = calls;
            }
            for (int i = 0; i < calls.size(); i++) {
                UiAccess.requestCallSerially(display, (Runnable) calls.elementAt(i));
            }
            calls.removeAllElements();
            pendingRepaints.removeAllElements();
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
        Displayable shown = shownDisplayable;
        if (shown == null) {
            return;
        }
        if (shown instanceof Canvas && UiAccess.isPainting((Canvas) shown)) {
            System.out.println("The midlet is painting, just ingore the rotate");
            return;
        }
        setCurrent(shown, false);
        shown(d, shown, null);
        if (shown instanceof GameCanvas) {
            ScreenRotation.notifySizeChanged((GameCanvas) shown, shown.getWidth(), shown.getHeight());
        }
    }

    // ---------------------------------------------------------------- DisplayableListener and CanvasListener

    public void shown(Display d, Displayable screen, Item focus) {
        if (screen instanceof Canvas) {
            boolean full = UiAccess.isFullScreenMode((Canvas) screen);
            UiAccess.fireSizeChanged(screen, getCanvasWidth(full), getCanvasHeight(full));
        }
    }

    public void hidden(Display d, Displayable screen) {
    }

    public void setTitle(Displayable screen, String title) {
    }

    public void setTicker(Displayable screen, Ticker ticker, String text) {
    }

    public void addCommand(Displayable screen, Command c) {
    }

    public void removeCommand(Displayable screen, Command c) {
    }

    public void commandsChanged(Displayable screen) {
    }

    public void setCommandListener(Displayable screen, CommandListener listener) {
    }

    // The window switches at once; the new size and a paint follow as the
    // window's own notices would, on the display event thread.
    public void setFullScreenMode(final Canvas c, final boolean mode) {
        if (c != shownDisplayable) {
            return;
        }
        setFullScreen(mode);
        UiAccess.requestCallSerially(display, new Runnable() {
            public void run() {
                UiAccess.fireSizeChanged(c, getCanvasWidth(mode), getCanvasHeight(mode));
                c.repaint();
            }
        });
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
        if (screen instanceof Canvas) {
            return getCanvasWidth(UiAccess.isFullScreenMode((Canvas) screen));
        }
        return ScreenInfo.screenWidth;
    }

    public int getDisplayableHeight(Displayable screen) {
        if (screen instanceof Canvas) {
            return getCanvasHeight(UiAccess.isFullScreenMode((Canvas) screen));
        }
        return ScreenInfo.screenHeight;
    }

    public String getKeyName(Canvas c, int keyCode) {
        String name = getKeyName(keyCode);
        return name != null ? name : String.valueOf((char) (keyCode & 0xFFFF));
    }

    public int getGameAction(Canvas c, int keyCode) {
        return getGameAction(keyCode);
    }

    public int getKeyCode(Canvas c, int gameAction) {
        return getKeyCode(gameAction);
    }

    // ---------------------------------------------------------------- painting

    // Every Canvas of this look-and-feel paints and flushes under this lock.
    public Object getGraphicsLock() {
        return paintLock;
    }

    // Defers r behind pending repaints; with none, the Display queues it.
    public boolean callSerially(Runnable r) {
        synchronized (serialLock) {
            if (pendingRepaints.size() == 0) {
                return false;
            }
            deferredCalls.addElement(r);
            return true;
        }
    }

    // One request per Canvas; the Canvas keeps its own region.
    public void repaintCanvas(Canvas c) {
        if (repaintDispatcher.isPending(c)) {
            return;
        }
        synchronized (repaintLock) {
            pendingRepaints.addElement(new RepaintRequest(c));
        }
        UiAccess.requestCallSerially(display, repaintDispatcher);
    }

    // From Canvas.serviceRepaints, outside its locks, on the caller's thread.
    public void serviceRepaints(Canvas c) {
        repaintDispatcher.serviceRepaints();
    }

    // ---------------------------------------------------------------- GameCanvas

    // GameCanvas.paint: the buffer as it stands.
    public void paintGameCanvas(GameCanvas gc, Image buffer, Graphics g) {
        g.drawImage(buffer, 0, 0, 0);
    }

    // GameCanvas.flushGraphics, holding the graphics lock and the LCDUI
    // lock: the buffer into the shared image, then to the screen.
    public void flushGameCanvas(GameCanvas gc, Image buffer) {
        canvasGraphics = offscreenGraphics(gc);
        if (buffer != null) {
            canvasGraphics.drawImage(buffer, 0, 0, 0);
            flushCanvas(canvasImage, 0, 0, canvasImageWidth, canvasImageHeight);
        }
    }

    public void flushGameCanvasRegion(GameCanvas gc, Image buffer, int x, int y, int w, int h) {
        canvasGraphics = offscreenGraphics(gc);
        if (buffer != null) {
            canvasGraphics.drawRegion(buffer, x, y, w, h, 0, x, y, Graphics.TOP | Graphics.LEFT);
            flushCanvas(canvasImage, x, y, w, h);
        }
    }

    // The shared image, grown when the Canvas area outgrows it.
    Graphics offscreenGraphics(Canvas c) {
        boolean full = UiAccess.isFullScreenMode(c);
        int w = getCanvasWidth(full);
        int h = getCanvasHeight(full);
        if (canvasGraphics != null && canvasImageWidth >= w && canvasImageHeight >= h) {
            UiAccess.reset(canvasGraphics);
            return canvasGraphics;
        }
        canvasImage = Image.createImage(w, h);
        canvasGraphics = canvasImage.getGraphics();
        canvasImageWidth = w;
        canvasImageHeight = h;
        UiAccess.setScreenGraphicsBehavior(canvasGraphics, true);
        return canvasGraphics;
    }

    // Under paintLock: the whole Canvas, then the calls deferred before it.
    void paintCanvas(Canvas c) {
        synchronized (serialLock) {
            ObjectList swap = deferredCalls;
            deferredCalls = runningCalls;
            runningCalls = swap;
        }
        boolean full = UiAccess.isFullScreenMode(c);
        Graphics g = offscreenGraphics(c);
        UiAccess.firePaint(c, g, 0, 0, getCanvasWidth(full), getCanvasHeight(full));
        if (c == shownDisplayable) {
            flushCanvas(canvasImage, 0, 0, canvasImageWidth, canvasImageHeight);
        }
        runSerialCalls(runningCalls);
    }

    private void runSerialCalls(ObjectList list) {
        int n = list.size();
        for (int i = 0; i < n; i++) {
            Runnable r = (Runnable) list.elementAt(i);
            try {
                r.run();
            } catch (Throwable t) {
                AppErrorListeners.reportCallbackError(t, r, this);
            }
        }
        list.removeAllElements();
    }

    // The shared image to the screen again, unchanged.
    public void refresh(int x, int y, int width, int height) {
        if (canvasGraphics != null) {
            flushCanvas(canvasImage, 0, 0, canvasImageWidth, canvasImageHeight);
        }
    }

    // ---------------------------------------------------------------- form natives

    // The screen window shows the Canvas; leaving full screen first.
    static native void showCanvas(boolean fullScreen);

    static native void removeCurrent();

    static native void setFullScreen(boolean fullScreen);

    // The region (x, y, w, h) of img to the screen window.
    static native void flushCanvas(Image img, int x, int y, int w, int h);

    static native int getCanvasWidth(boolean fullScreen);

    static native int getCanvasHeight(boolean fullScreen);

    static native String getKeyName(int keyCode);

    static native int getGameAction(int keyCode);

    static native int getKeyCode(int gameAction);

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
