package com.vylo.midp.lcdui;

import com.vylo.util.ObjectList;
import com.vylo.vm.AppErrorListeners;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;
import javax.microedition.lcdui.Ticker;
import javax.microedition.lcdui.UiAccess;
import javax.microedition.lcdui.game.GameCanvas;

// The look-and-feel of the Display: owns the display event loop and the
// device feedback, follows the Display's screen and place, and answers
// the display queries. The shown screen goes to the form window with its
// title and commands, each given a native id in its peer data; a Canvas is
// painted into one shared off-screen image and flushed to the window.
public final class NativeLookAndFeel implements DisplayCapabilities, DisplayListener, CanvasListener {
    private static NativeUiEventHandler eventHandler;

    private Display display;
    private final int upcallTarget;
    public final DeviceFeedback deviceFeedback;
    public final DisplayEventLoop eventLoop;
    private Displayable shownDisplayable;
    // The shown screen and its commands, which hold native ids.
    private final ObjectList peers = new ObjectList(10, 0);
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
        if (eventHandler == null) {
            eventHandler = new NativeUiEventHandler();
        }
        upcallTarget = eventHandler.register(this);
    }

    // The form window's upcall channel lives while a look-and-feel holds it.
    private static native void openUpcallChannel();

    public static native void closeUpcallChannel();

    public static native int upcallChannelUsers();

    // Upcalls flow only while the Display is in the foreground.
    private static native void setUpcallTarget(Display d, int target);

    private static native void clearUpcallTarget(Display d);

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
        removeCurrent(shownDisplayable);
        clearPeers();
        canvasGraphics = null;
        canvasImage = null;
        shownDisplayable = d;
        if (d == null) {
            return;
        }
        mapCommands(d);
        if (d instanceof GameCanvas) {
            showGameCanvas((GameCanvas) d);
        } else if (d instanceof Canvas) {
            showCanvas((Canvas) d);
        } else if (d instanceof Alert) {
            showAlert((Alert) d);
        } else {
            return;  // the other screens have no native side yet
        }
        UiAccess.setData(d, new Integer(getCurrentId()));
        peers.addElement(d);
        if (d instanceof Canvas) {
            DisplayableListeners.install(d, this);
        }
    }

    private void mapCommands(Displayable d) {
        int n = UiAccess.getCommandCount(d);
        for (int i = 0; i < n; i++) {
            Command c = UiAccess.getCommand(d, i);
            if (UiAccess.getData(c) == null) {
                UiAccess.setData(c, new Integer(nextId(c)));
                peers.addElement(c);
            }
        }
    }

    // The shown screen of that id, or null.
    Displayable getDisplayable(int id) {
        Displayable d = shownDisplayable;
        return d != null && hasId(d, id) ? d : null;
    }

    // The command of that id on the shown screen, or null.
    Command getCommand(int id) {
        for (int i = 0; i < peers.size(); i++) {
            Object o = peers.elementAt(i);
            if (o instanceof Command && hasId(o, id)) {
                return (Command) o;
            }
        }
        return null;
    }

    private static boolean hasId(Object o, int id) {
        Object data = o instanceof Command ? UiAccess.getData((Command) o) : UiAccess.getData((Displayable) o);
        return data instanceof Integer && ((Integer) data).intValue() == id;
    }

    // The ids of the screen shown before are void.
    private void clearPeers() {
        for (int i = 0; i < peers.size(); i++) {
            Object o = peers.elementAt(i);
            if (o instanceof Command) {
                UiAccess.setData((Command) o, null);
            } else {
                UiAccess.setData((Displayable) o, null);
            }
        }
        peers.removeAllElements();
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
        setUpcallTarget(d, upcallTarget);
    }

    public void background(Display d) {
        eventLoop.detach();
        clearUpcallTarget(d);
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
            Canvas c = (Canvas) screen;
            UiAccess.fireSizeChanged(screen, getCanvasWidth(c), getCanvasHeight(c));
        }
    }

    public void hidden(Display d, Displayable screen) {
    }

    public void setTitle(Displayable screen, String title) {
        if (screen == shownDisplayable) {
            formSetTitle(screen, title);
        }
    }

    public void setTicker(Displayable screen, Ticker ticker, String text) {
        if (screen == shownDisplayable) {
            formSetTicker(screen, text);
        }
    }

    public void addCommand(Displayable screen, Command c) {
        if (screen == shownDisplayable) {
            mapCommands(screen);
            formAddCommand(screen, c);
        }
    }

    public void removeCommand(Displayable screen, Command c) {
        if (screen == shownDisplayable) {
            formRemoveCommand(screen, c);
        }
    }

    public void commandsChanged(Displayable screen) {
        if (screen == shownDisplayable) {
            mapCommands(screen);
            formCommandsChanged(screen);
        }
    }

    public void setCommandListener(Displayable screen, CommandListener listener) {
    }

    // The window switches at once; its new size and a paint come back as
    // upcalls, except for screen 0, whose id the window takes for no screen:
    // that one is told here, on the display event thread.
    public void setFullScreenMode(final Canvas c, boolean mode) {
        if (c != shownDisplayable) {
            return;
        }
        formSetFullScreenMode(c, mode);
        if (getDisplayable(0) != c) {
            return;
        }
        UiAccess.requestCallSerially(display, new Runnable() {
            public void run() {
                UiAccess.fireSizeChanged(c, getCanvasWidth(c), getCanvasHeight(c));
                c.repaint();
            }
        });
    }

    // ---------------------------------------------------------------- queries

    public int getColor(Display d, int colorSpecifier) {
        return formGetColor(d, colorSpecifier);
    }

    public int getBorderStyle(Display d, boolean highlighted) {
        return getBorderStyle(highlighted);
    }

    public int getBestImageWidth(Display d, int type) {
        return formGetBestImageWidth(d, type);
    }

    public int getBestImageHeight(Display d, int type) {
        return formGetBestImageHeight(d, type);
    }

    public int getDisplayableWidth(Displayable screen) {
        if (screen instanceof Canvas) {
            return getCanvasWidth((Canvas) screen);
        }
        return ScreenInfo.screenWidth;
    }

    public int getDisplayableHeight(Displayable screen) {
        if (screen instanceof Canvas) {
            return getCanvasHeight((Canvas) screen);
        }
        return ScreenInfo.screenHeight;
    }

    // The sizes of every item kind; the form window answers the same for all.
    public int getItemWidth(Item item) {
        return formGetItemWidth(item, itemKind(item));
    }

    public int getItemHeight(Item item) {
        return formGetItemHeight(item, itemKind(item));
    }

    public int getItemPreferredWidth(Item item) {
        return formGetItemPreferredWidth(item, itemKind(item));
    }

    public int getItemPreferredHeight(Item item) {
        return formGetItemPreferredHeight(item, itemKind(item));
    }

    // The kind numbers the size natives receive.
    static int itemKind(Item item) {
        if (item instanceof ChoiceGroup) {
            return 1;
        }
        if (item instanceof CustomItem) {
            return 2;
        }
        if (item instanceof DateField) {
            return 3;
        }
        if (item instanceof Gauge) {
            return 4;
        }
        if (item instanceof ImageItem) {
            return 5;
        }
        if (item instanceof Spacer) {
            return 6;
        }
        if (item instanceof StringItem) {
            return 7;
        }
        if (item instanceof TextField) {
            return 8;
        }
        return 0;
    }

    // Whether the item has a native item on the shown Form.
    public static boolean hasPeer(Form f, Item item) {
        return UiAccess.getData(item) != null;
    }

    public Font getStringItemFont(StringItem item) {
        return fontOf(0);
    }

    public Font getListFont(List l) {
        return fontOf(0);
    }

    public Font getChoiceGroupFont(ChoiceGroup g) {
        return fontOf(0);
    }

    // The largest text an editor takes.
    public int clampTextFieldSize(TextField f, int size) {
        return clampTextFieldSize(size);
    }

    public int clampTextBoxSize(TextBox b, int size) {
        return clampTextBoxSize(size);
    }

    // The caret of the native editor, 0 while the editor has none.
    public int getTextFieldCaretPosition(TextField f) {
        return textFieldGetCaretPosition(f);
    }

    public int getTextBoxCaretPosition(TextBox b) {
        return textBoxGetCaretPosition(b);
    }

    // The font of a native font code: face, style and size bits.
    static Font fontOf(int code) {
        return Font.getFont(code & 0x60, code & 7, code & 0x18);
    }

    public int getAlertDefaultTimeout(Alert a) {
        return getAlertDefaultTimeout();
    }

    // ---------------------------------------------------------------- alert sounds

    // The platform's message beep of the type.
    public boolean playAlertSound(AlertType type) {
        return playAlertSound(alertTypeCode(type));
    }

    // The native's code of an alert type: 1 to 5 in the order of the
    // constants, 0 for none, -1 for a type of the application's own.
    public static int alertTypeCode(AlertType type) {
        if (type == null) {
            return 0;
        }
        AlertType[] known = {AlertType.INFO, AlertType.WARNING, AlertType.ERROR, AlertType.ALARM,
            AlertType.CONFIRMATION};
        for (int i = 0; i < known.length; i++) {
            if (type == known[i]) {
                return i + 1;
            }
        }
        return -1;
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
            flushGameCanvas(gc, canvasGraphics);
        }
    }

    public void flushGameCanvasRegion(GameCanvas gc, Image buffer, int x, int y, int w, int h) {
        canvasGraphics = offscreenGraphics(gc);
        if (buffer != null) {
            canvasGraphics.drawRegion(buffer, x, y, w, h, 0, x, y, Graphics.TOP | Graphics.LEFT);
            flushGameCanvasRegion(gc, canvasGraphics, x, y, w, h);
        }
    }

    // The shared image, grown when the Canvas area outgrows it.
    Graphics offscreenGraphics(Canvas c) {
        int w = getCanvasWidth(c);
        int h = getCanvasHeight(c);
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
        Graphics g = offscreenGraphics(c);
        UiAccess.firePaint(c, g, 0, 0, getCanvasWidth(c), getCanvasHeight(c));
        flushCanvasIfShown(c, g);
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
            refreshDisplay(canvasGraphics);
        }
    }

    // ---------------------------------------------------------------- CustomItem

    // The content sizes of the CustomItem being created or invalidated; the
    // form window reads the preferred pair.
    static int pendingMinWidth;
    static int pendingMinHeight;
    static int pendingPrefWidth;
    static int pendingPrefHeight;

    public int getCustomItemGameAction(CustomItem item, int keyCode) {
        return formGetCustomItemGameAction(item, keyCode);
    }

    // The application's sizes through the guarded calls, the preferred
    // height first, for the widest item the form lays out.
    static void storeCustomItemSizes(CustomItem item) {
        pendingMinWidth = UiAccess.getMinContentWidthTrusted(item);
        pendingMinHeight = UiAccess.getMinContentHeightTrusted(item);
        pendingPrefHeight = UiAccess.getPrefContentHeightTrusted(item, getCustomItemWidthLimit());
        pendingPrefWidth = UiAccess.getPrefContentWidthTrusted(item, pendingPrefHeight);
    }

    // One whole-item request per item, with the size the window gives it now.
    public void repaintCustomItem(CustomItem item) {
        if (repaintDispatcher.isPending(item)) {
            return;
        }
        synchronized (repaintLock) {
            pendingRepaints.addElement(new RepaintRequest(item, customItemGetWidth(item), customItemGetHeight(item)));
        }
        UiAccess.requestCallSerially(display, repaintDispatcher);
    }

    // Regions are not merged: each is painted as asked.
    public void repaintCustomItemRegion(CustomItem item, int x, int y, int w, int h) {
        synchronized (repaintLock) {
            pendingRepaints.addElement(new RepaintRequest(item, x, y, w, h, customItemGetWidth(item),
                    customItemGetHeight(item)));
        }
        UiAccess.requestCallSerially(display, repaintDispatcher);
    }

    public void invalidateCustomItem(CustomItem item) {
        storeCustomItemSizes(item);
        customItemInvalidate(item);
    }

    // A fresh image per paint; the window keeps its Graphics until the next.
    // An item the window gives no area is not painted, but the calls
    // deferred behind it still run.
    void paintCustomItem(CustomItem item, int w, int h) {
        swapSerialCalls();
        if (w > 0 && h > 0) {
            Graphics g = Image.createImage(w, h).getGraphics();
            UiAccess.firePaint(item, g, w, h);
            customItemPaint(item, g);
        }
        runSerialCalls(runningCalls);
    }

    void paintCustomItemRegion(CustomItem item, int x, int y, int w, int h, int contentWidth, int contentHeight) {
        swapSerialCalls();
        if (contentWidth > 0 && contentHeight > 0) {
            Graphics g = Image.createImage(contentWidth, contentHeight).getGraphics();
            g.clipRect(x, y, w, h);
            UiAccess.firePaint(item, g, contentWidth, contentHeight);
            customItemPaintRegion(item, g, x, y, w, h);
        }
        runSerialCalls(runningCalls);
    }

    private void swapSerialCalls() {
        synchronized (serialLock) {
            ObjectList swap = deferredCalls;
            deferredCalls = runningCalls;
            runningCalls = swap;
        }
    }

    static native int formGetCustomItemGameAction(CustomItem item, int keyCode);

    static native int getCustomItemWidthLimit();

    // The item's content size in the form window.
    static native int customItemGetWidth(CustomItem item);

    static native int customItemGetHeight(CustomItem item);

    // The image behind g, whole or a region, to the item in the window.
    static native void customItemPaint(CustomItem item, Graphics g);

    static native void customItemPaintRegion(CustomItem item, Graphics g, int x, int y, int w, int h);

    // The window resizes the item from the pending preferred size.
    static native void customItemInvalidate(CustomItem item);

    // ---------------------------------------------------------------- form natives

    // Showing a screen: title, ticker, commands, then the screen itself.
    static native void showGameCanvas(GameCanvas c);

    static native void showCanvas(Canvas c);

    static native void showAlert(Alert a);

    // Clears the window and leaves full screen; command ids count anew.
    static native void removeCurrent(Displayable d);

    static native int getCurrentId();

    static native int nextId(Command c);

    static native void formSetTitle(Displayable d, String title);

    static native void formSetTicker(Displayable d, String text);

    static native void formAddCommand(Displayable d, Command c);

    static native void formRemoveCommand(Displayable d, Command c);

    static native void formCommandsChanged(Displayable d);

    static native void formSetFullScreenMode(Canvas c, boolean on);

    // The off-screen image behind g, whole or in part, to the window.
    static native void flushCanvas(Graphics g);

    static native void refreshDisplay(Graphics g);

    static native void flushCanvasIfShown(Canvas c, Graphics g);

    static native void flushGameCanvas(GameCanvas c, Graphics g);

    static native void flushCanvasRegion(Canvas c, Graphics g, int x, int y, int w, int h);

    static native void flushGameCanvasRegion(GameCanvas c, Graphics g, int x, int y, int w, int h);

    static native int getCanvasWidth(Canvas c);

    static native int getCanvasHeight(Canvas c);

    static native int getGameCanvasWidth(Displayable d);

    static native int getGameCanvasHeight(Displayable d);

    static native int getFormWidth(Displayable d);

    static native int getFormHeight(Displayable d);

    static native int formGetColor(Display d, int colorSpecifier);

    static native int getBorderStyle(boolean highlighted);

    static native int formGetBestImageWidth(Display d, int type);

    static native int formGetBestImageHeight(Display d, int type);

    static native String getKeyName(int keyCode);

    static native int getGameAction(int keyCode);

    static native int getKeyCode(int gameAction);

    // Item.LAYOUT_LEFT: the alignment of a Form's first item without its own.
    public static native int getDefaultAlignment();

    static native int formGetItemWidth(Item item, int kind);

    static native int formGetItemHeight(Item item, int kind);

    static native int formGetItemPreferredWidth(Item item, int kind);

    static native int formGetItemPreferredHeight(Item item, int kind);

    // A Spacer's minimum size, at most the screen's.
    public static native int clampSpacerWidth(Spacer s, int width);

    public static native int clampSpacerHeight(Spacer s, int height);

    static native int getAlertDefaultTimeout();

    static native int clampTextBoxSize(int size);

    static native int clampTextFieldSize(int size);

    static native int textFieldGetCaretPosition(TextField f);

    static native int textBoxGetCaretPosition(TextBox b);

    // The phone-number check of the native editors: it takes every text.
    public static native boolean isTextFieldValid(TextField f, char[] chars, int length);

    public static native boolean isTextBoxValid(TextBox b, char[] chars, int length);

    // The message beep of an alert type (1-5; any other the simple beep).
    public static native boolean playAlertSound(int alertType);

    // The List, TextBox and Form screens; a Form's items follow one by one.
    static native void showList(List l);

    static native void showTextBox(TextBox b);

    static native void showForm(Form f);

    // An item's native part with its commands; finishItemCreation gives its id.
    static native void createCustomItem(CustomItem c);

    static native void createChoiceGroup(ChoiceGroup g);

    static native void createDateField(DateField f);

    static native void createGauge(Gauge g);

    static native void createImageItem(ImageItem i);

    static native void createStringItem(StringItem i);

    static native void createTextField(TextField f);

    static native void createSpacer(Spacer s);

    static native int finishItemCreation(Item item);

    // The native items of the range are replaced by item's, or removed when it is null.
    static native void insertItem(Form f, Item item, int index, int removeCount);

    static native void scrollToItem(Form f, Item item);

    // The item losing the focus reports its value.
    static native void commitItem(Form f, Item previous, Item item);

    // True when the Alert's content no longer fits.
    static native boolean alertSetString(Alert a, String text);

    static native boolean alertSetImage(Alert a, Image image);

    static native void alertSetIndicator(Alert a, Gauge oldGauge, Gauge newGauge);

    static native void alertDismiss(Alert a, boolean byTimeout);

    static native void listSetContents(List l, String text, Image image, int index, int removeCount);

    static native void listSetSelectCommand(List l, Command c);

    static native void listSetSelectedFlags(List l, boolean[] flags);

    static native void listSetSelectedIndex(List l, int index, boolean selected);

    static native void textBoxSetText(TextBox b, int start, int count, String text);

    static native void textBoxSetConstraints(TextBox b, int constraints);

    static native void textBoxSetInputMode(TextBox b, String mode);

    static native void textBoxSetMaxSize(TextBox b, int size);

    static native void addItemCommand(Item item, Command c);

    static native void removeItemCommand(Item item, Command c);

    static native void setItemDefaultCommand(Item item, Command c);

    static native void setItemLabel(Item item, String label);

    static native void choiceGroupSetContents(ChoiceGroup g, String text, Image image, int index, int removeCount);

    static native void choiceGroupSetSelectedFlags(ChoiceGroup g, boolean[] flags);

    static native void choiceGroupSetSelectedIndex(ChoiceGroup g, int index, boolean selected);

    // A date as the upper and lower 32 bits of its milliseconds.
    static native void dateFieldSetInputMode(DateField f, int mode, int dateHigh, int dateLow);

    static native void dateFieldSetDate(DateField f, int dateHigh, int dateLow);

    static native void gaugeSetMaxValue(Gauge g, int maximum, int value);

    static native void gaugeSetValue(Gauge g, int value);

    static native void imageItemSetImage(ImageItem item, Image image);

    static native void stringItemSetText(StringItem item, String text);

    static native void textFieldSetText(TextField f, int start, int count, String text);

    static native void textFieldSetConstraints(TextField f, int constraints);

    static native void textFieldSetInputMode(TextField f, String mode);

    static native void textFieldSetMaxSize(TextField f, int size);

    static native void spacerSetMinimumSize(Spacer s, int width, int height);

    static native void customItemTraverseResult(CustomItem item, int visibleWord0, int visibleWord1);

    // The List and TextBox screens fill the screen.
    static native int getListWidth(Displayable d);

    static native int getListHeight(Displayable d);

    static native int getTextBoxWidth(Displayable d);

    static native int getTextBoxHeight(Displayable d);

    // 0: the default font.
    static native int listGetFont(List l, int index);

    static native int choiceGroupGetFont(ChoiceGroup g, int index);

    static native int stringItemGetFont(StringItem item);

    // Changes the native screens take no action on.
    static native void setCurrentHook(Displayable d);

    static native void createItemHook(Item item);

    static native int alertIndicatorItem(Alert a, Gauge oldGauge, Gauge newGauge);

    static native void alertSetType(Alert a, AlertType type);

    static native void listSetFitPolicy(List l, int policy);

    static native void listSetFont(List l, int index, Font font);

    static native void formSetItemStateListener(Form f, javax.microedition.lcdui.ItemStateListener listener);

    static native void formItemRemovedHook(Form f, Item newItem, int index, int removeCount);

    static native void itemLayoutChanged(Item item, int layout);

    static native void itemSetPreferredSize(Item item, int width, int height);

    static native void choiceGroupSetFitPolicy(ChoiceGroup g, int policy);

    static native void choiceGroupSetFont(ChoiceGroup g, int index, Font font);

    static native void imageItemSetAltText(ImageItem item, String text);

    static native void stringItemSetFont(StringItem item, Font font);

    static native void displayObscured(Display d);

    static native void displayUnobscured(Display d);

    // ---------------------------------------------------------------- requests

    // The form window's upcalls that reach the application, on the display
    // event thread, one at a time.

    // The item that had the focus reports its value (its own upcall) now
    // that another has it.
    void itemFocused(Form form, Item item) {
        Item previous = lastFocusedItem;
        lastFocusedItem = item;
        commitItem(form, previous, item);
    }

    // Kinds: 0 pressed, 1 repeated, 2 released; any other is ignored.
    void canvasKeyEvent(Canvas c, int keyCode, int kind) {
        if (kind == 0) {
            UiAccess.fireKeyPressed(c, keyCode);
        } else if (kind == 1) {
            UiAccess.fireKeyRepeated(c, keyCode);
        } else if (kind == 2) {
            UiAccess.fireKeyReleased(c, keyCode);
        }
    }

    // Kinds: 0 pressed, 1 dragged, 2 released; any other is ignored.
    void canvasPointerEvent(Canvas c, int x, int y, int kind) {
        if (kind == 0) {
            UiAccess.firePointerPressed(c, x, y);
        } else if (kind == 1) {
            UiAccess.firePointerDragged(c, x, y);
        } else if (kind == 2) {
            UiAccess.firePointerReleased(c, x, y);
        }
    }

    void customItemKeyEvent(CustomItem item, int keyCode, int kind) {
        if (kind == 0) {
            UiAccess.fireKeyPressed(item, keyCode);
        } else if (kind == 1) {
            UiAccess.fireKeyRepeated(item, keyCode);
        } else if (kind == 2) {
            UiAccess.fireKeyReleased(item, keyCode);
        }
    }

    void customItemPointerEvent(CustomItem item, int x, int y, int kind) {
        if (kind == 0) {
            UiAccess.firePointerPressed(item, x, y);
        } else if (kind == 1) {
            UiAccess.firePointerDragged(item, x, y);
        } else if (kind == 2) {
            UiAccess.firePointerReleased(item, x, y);
        }
    }

    // The application may move the visible rectangle; the window needs
    // only whether the item kept the traversal, and its direction.
    void customItemTraverse(CustomItem item, int direction, int viewportWidth, int viewportHeight, int x, int y,
            int width, int height) {
        int[] rect = {x, y, width, height};
        boolean handled = UiAccess.fireTraverse(item, direction, viewportWidth, viewportHeight, rect);
        if (handled) {
            traversingItem = item;
        } else {
            UiAccess.fireTraverseOut(item);
        }
        customItemTraverseResult(item, handled ? 1 : 0, direction);
    }

    void customItemTraverseOut(CustomItem item) {
        traversingItem = null;
        UiAccess.fireTraverseOut(item);
    }

    void obscured(int unused) {
        UiAccess.setObscured(UiAccess.getForegroundDisplay(), true);
    }

    void unobscured(int unused) {
        UiAccess.setObscured(UiAccess.getForegroundDisplay(), false);
    }

    // Debug listings: the item and command maps by ascending id.
    void dumpMaps(java.io.PrintStream out) {
        out.println("Displayable/Item Map:");
        out.println("Command Map:");
        int[] keys = new int[peers.size()];
        int n = 0;
        for (int i = 0; i < peers.size(); i++) {
            if (peers.elementAt(i) instanceof Command) {
                keys[n++] = ((Integer) UiAccess.getData((Command) peers.elementAt(i))).intValue();
            }
        }
        int[] sorted = new int[n];
        System.arraycopy(keys, 0, sorted, 0, n);
        com.vylo.util.Sort.sort(sorted);
        for (int i = 0; i < n; i++) {
            out.println("  " + sorted[i] + " -> " + describePeer(getCommand(sorted[i])));
        }
    }

    static String describePeer(Object o) {
        String name;
        if (o instanceof Command) {
            name = ((Command) o).getLabel();
        } else if (o instanceof Displayable) {
            name = ((Displayable) o).getTitle();
        } else if (o instanceof Item) {
            name = ((Item) o).getLabel();
        } else {
            return String.valueOf(o);
        }
        return String.valueOf(o) + ":\"" + name + "\"";
    }

    void dumpDisplayable(java.io.PrintStream out, Displayable d) {
        if (d == null) {
            out.println("Displayable null");
            return;
        }
        out.println(d.getClass().getName());
        out.println("  title = " + d.getTitle());
        Ticker ticker = d.getTicker();
        if (ticker != null) {
            out.println("  ticker = " + ticker.getString());
        }
        if (d instanceof Canvas) {
            out.println("  fullscreen = " + UiAccess.isFullScreenMode((Canvas) d));
        } else if (d instanceof Form) {
            out.println("  size = " + ((Form) d).size());
        } else if (d instanceof List) {
            dumpElements(out, (List) d);
        } else if (d instanceof TextBox) {
            out.println("  string = " + ((TextBox) d).getString());
        } else if (d instanceof Alert) {
            out.println("  string = " + ((Alert) d).getString());
            out.println("  timeout = " + ((Alert) d).getTimeout());
        } else {
            out.println("Unknown Displayable " + d);
        }
    }

    void dumpItem(java.io.PrintStream out, Item item) {
        if (item == null) {
            out.println("Item null");
            return;
        }
        out.println(item.getClass().getName());
        out.println("  label = " + item.getLabel());
        if (item instanceof ChoiceGroup) {
            dumpElements(out, (ChoiceGroup) item);
        } else if (item instanceof CustomItem || item instanceof Spacer) {
            return;
        } else if (item instanceof DateField) {
            out.println("  date = " + ((DateField) item).getDate());
        } else if (item instanceof Gauge) {
            out.println("  value = " + ((Gauge) item).getValue());
            out.println("  maxValue = " + ((Gauge) item).getMaxValue());
        } else if (item instanceof ImageItem) {
            out.println("  appearance = " + ((ImageItem) item).getAppearanceMode());
        } else if (item instanceof StringItem) {
            out.println("  appearance = " + ((StringItem) item).getAppearanceMode());
            out.println("  string = " + ((StringItem) item).getText());
        } else if (item instanceof TextField) {
            out.println("  string = " + ((TextField) item).getString());
        } else {
            out.println("Unknown Item " + item);
        }
    }

    // One line per element, X for selected.
    private static void dumpElements(java.io.PrintStream out, javax.microedition.lcdui.Choice choice) {
        int n = choice.size();
        for (int i = 0; i < n; i++) {
            out.println("  item[" + i + "] = [" + (choice.isSelected(i) ? "X" : "_") + "] " + choice.getString(i));
        }
    }

    // The one handler of the form window's upcalls listens from the start;
    // the dispatcher's thread starts with the first look-and-feel.
    static {
        eventHandler = new NativeUiEventHandler();
        com.vylo.vm.NativeEventDispatcher.getInstance().addListener(NativeUiEventHandler.CHANNEL, eventHandler);
    }

    // Stand-ins until the item maps are here.
    private static Item lastFocusedItem;
    private CustomItem traversingItem;

    Item getItem(int id) {
        return null;
    }

    void paintCanvasRegion(Canvas c, int x, int y, int w, int h) {
        swapSerialCalls();
        Graphics g = offscreenGraphics(c);
        g.clipRect(x, y, w, h);
        UiAccess.firePaint(c, g, x, y, w, h);
        flushCanvasRegion(c, g, x, y, w, h);
        runSerialCalls(runningCalls);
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
