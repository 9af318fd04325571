package com.vylo.midp.lcdui;

import com.vylo.util.I18nText;
import com.vylo.util.ObjectList;
import com.vylo.vm.AppErrorListeners;
import com.vylo.vm.NativeEventDispatcher;

import java.util.Date;
import java.util.Enumeration;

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
import javax.microedition.lcdui.ItemCommandListener;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Screen;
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
// title, commands and items, each given a native id kept in its map and in
// the object's peer data; while shown, the look-and-feel listens to its
// model and passes every change on. A Canvas is painted into one shared
// off-screen image and flushed to the window.
public final class NativeLookAndFeel implements DisplayCapabilities, DisplayListener, CanvasListener, AlertListener,
        ListListener, TextBoxListener, FormListener, ChoiceGroupListener, CustomItemListener, DateFieldListener,
        GaugeListener, ImageItemListener, StringItemListener, TextFieldListener, SpacerListener {
    // The form window reads the statics below while the VM thread waits in a
    // form native; the pending ones are set just before it and cleared after.
    static String selectCommandLabel;
    static String dismissCommandLabel;
    static NativeUiEventHandler eventHandler;
    static String pendingText;
    static boolean[] pendingSelection;
    static boolean pendingHasDate;
    static long pendingDate;
    static int pendingDateHigh;
    static int pendingDateLow;
    static int pendingMinWidth;
    static int pendingMinHeight;
    static int pendingPrefWidth;
    static int pendingPrefHeight;
    static Item lastFocusedItem;
    static Graphics canvasGraphics;
    // The shared off-screen image of the shown Canvas, made at its first paint.
    static Image canvasImage;

    private Display display;
    public final DeviceFeedback deviceFeedback;
    public final DisplayEventLoop eventLoop;
    private Displayable shownDisplayable;
    public final Object paintLock;
    private int canvasImageWidth;
    private int canvasImageHeight;
    private final int upcallTarget;
    // Native id to object, for the shown screen only.
    final IntHashtable itemMap;
    final IntHashtable displayableMap;
    final IntHashtable commandMap;
    // The CustomItem whose last traverse kept the focus.
    CustomItem traversingItem;
    public final Object serialLock;
    // Serial calls held back behind pending repaints; the lists swap at
    // every paint.
    private ObjectList deferredCalls;
    private ObjectList runningCalls;
    final ObjectList pendingRepaints;
    public final Object repaintLock;
    private final RepaintDispatcher repaintDispatcher;

    // The one handler of the form window's upcalls listens from the start;
    // the dispatcher's thread starts with the first look-and-feel.
    static {
        selectCommandLabel = I18nText.uiText(5);
        dismissCommandLabel = I18nText.uiText(6);
        eventHandler = new NativeUiEventHandler();
        NativeEventDispatcher.getInstance().addListener(NativeUiEventHandler.CHANNEL, eventHandler);
    }

    public NativeLookAndFeel() {
        paintLock = new Object();
        itemMap = new IntHashtable(16);
        displayableMap = new IntHashtable(16);
        commandMap = new IntHashtable(16);
        serialLock = new Object();
        deferredCalls = new ObjectList(10, 0);
        runningCalls = new ObjectList(10, 0);
        pendingRepaints = new ObjectList(10, 0);
        repaintLock = new Object();
        repaintDispatcher = new RepaintDispatcher(this);
        eventLoop = new DisplayEventLoop();
        deviceFeedback = new DeviceFeedback(eventLoop);
        openUpcallChannel();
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
            setCurrentIfChanged(current);
        }
    }

    void setCurrentIfChanged(Displayable d) {
        if (d != shownDisplayable) {
            setCurrent(d, true);
        }
    }

    // With the LCDUI lock held.
    void setCurrent(Displayable d, boolean dropPendingRepaints) {
        setCurrentHook(d);
        if (dropPendingRepaints) {
            dropPendingRepaints();
        }
        if (isScreenKind(shownDisplayable)) {
            DisplayableListeners.install(shownDisplayable, null);
        }
        lastFocusedItem = null;
        CustomItem traversing = traversingItem;
        if (traversing != null) {
            traversingItem = null;
            UiAccess.fireTraverseOut(traversing);
        }
        removeCurrent(shownDisplayable);
        clearItemPeers(shownDisplayable);
        clearPeerMaps();
        canvasGraphics = null;
        canvasImage = null;
        shownDisplayable = d;
        if (d == null) {
            cancelFormUpdate();  // nothing left for a throttled flush's refresh to show
            return;
        }
        mapDisplayableCommands(d);
        if (d instanceof GameCanvas) {
            showGameCanvas((GameCanvas) d);
        } else if (d instanceof Canvas) {
            showCanvas((Canvas) d);
        } else if (d instanceof Alert) {
            Alert a = (Alert) d;
            showAlert(a);
            Gauge indicator = a.getIndicator();
            if (indicator != null) {
                createItem(indicator);
            }
        } else if (d instanceof List) {
            List l = (List) d;
            pendingSelection = new boolean[l.size()];
            l.getSelectedFlags(pendingSelection);
            showList(l);
        } else if (d instanceof TextBox) {
            TextBox b = (TextBox) d;
            pendingText = b.getString();
            showTextBox(b);
        } else if (d instanceof Form) {
            showForm((Form) d);
            createFormItems((Form) d);
        } else {
            throw new IllegalArgumentException();
        }
        putDisplayable(getCurrentId(), d);
        pendingSelection = null;
        pendingText = null;
        DisplayableListeners.install(d, this);
        if (d instanceof List) {
            int index = ((List) d).getSelectedIndex();
            if (index != -1) {
                UiAccess.fireFocusChanged((List) d, index);
            }
        }
    }

    // A screen of none of the six kinds was never listened to (showing it
    // failed), so there is nothing to take back from it.
    private static boolean isScreenKind(Displayable d) {
        return d instanceof Canvas || d instanceof Alert || d instanceof List || d instanceof TextBox
                || d instanceof Form;
    }

    // The repaints asked for the old screen are dropped; the serial calls
    // that waited behind them go to the Display's queue, which runs them
    // after the switch outside every lock (one may take the graphics lock).
    private void dropPendingRepaints() {
        synchronized (repaintLock) {
            if (pendingRepaints.size() == 0) {
                return;
            }
            ObjectList calls = swapSerialCalls();
            for (int i = 0; i < calls.size(); i++) {
                UiAccess.requestCallSerially(display, (Runnable) calls.elementAt(i));
            }
            calls.removeAllElements();
            // A Canvas whose request goes unpainted would otherwise think
            // one still pending and ignore its repaints when shown again.
            for (int i = 0; i < pendingRepaints.size(); i++) {
                RepaintRequest r = (RepaintRequest) pendingRepaints.elementAt(i);
                if (r.kind == RepaintRequest.CANVAS) {
                    UiAccess.forgetPendingRepaint((Canvas) r.target);
                }
            }
            pendingRepaints.removeAllElements();
        }
    }

    public void uncovered(Display d) {
    }

    public void foreground(Display d) {
        eventLoop.attach();
        setUpcallTarget(d, upcallTarget);
        setCurrentIfChanged(d.getCurrent());
    }

    // The window is left empty; the next foreground shows the screen anew.
    public void background(Display d) {
        eventLoop.detach();
        clearUpcallTarget(d);
        setCurrentIfChanged(null);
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
        // The window was cleared at its new size: a Canvas is painted whole
        // again without waiting for the application to ask.
        if (shown instanceof Canvas) {
            ((Canvas) shown).repaint();
        }
    }

    // ---------------------------------------------------------------- items and ids

    void createItem(Item item) {
        createItemHook(item);
        Command defaultCommand = UiAccess.getDefaultCommand(item);
        if (defaultCommand != null) {
            ensureCommandId(defaultCommand);
        }
        mapItemCommands(item);
        if (item instanceof CustomItem) {
            storeCustomItemSizes((CustomItem) item);
            createCustomItem((CustomItem) item);
        } else if (item instanceof ChoiceGroup) {
            ChoiceGroup g = (ChoiceGroup) item;
            pendingSelection = new boolean[g.size()];
            g.getSelectedFlags(pendingSelection);
            createChoiceGroup(g);
        } else if (item instanceof DateField) {
            Date date = ((DateField) item).getDate();
            pendingHasDate = date != null;
            pendingDate = date != null ? date.getTime() : 0;
            pendingDateHigh = (int) (pendingDate >> 32);
            pendingDateLow = (int) pendingDate;
            createDateField((DateField) item);
        } else if (item instanceof Gauge) {
            createGauge((Gauge) item);
        } else if (item instanceof ImageItem) {
            createImageItem((ImageItem) item);
        } else if (item instanceof Spacer) {
            createSpacer((Spacer) item);
        } else if (item instanceof StringItem) {
            createStringItem((StringItem) item);
        } else if (item instanceof TextField) {
            pendingText = ((TextField) item).getString();
            createTextField((TextField) item);
        }
        putItem(finishItemCreation(item), item);
        pendingSelection = null;
        pendingText = null;
    }

    void createFormItems(Form f) {
        int n = f.size();
        for (int i = 0; i < n; i++) {
            createItem(f.get(i));
        }
    }

    // A new native item in the old one's place, for a change of appearance.
    void recreateItem(Item item) {
        Screen parent = UiAccess.getParent(item);
        if (!(parent instanceof Form)) {
            return;
        }
        Form f = (Form) parent;
        int index = UiAccess.indexOf(f, item);
        itemRemoved(f, item, index, 1);
        itemInserted(f, item, index, 1);
    }

    // The application's sizes through the guarded calls, the preferred
    // height first, for the widest item the form lays out.
    static void storeCustomItemSizes(CustomItem item) {
        pendingMinWidth = UiAccess.getMinContentWidthTrusted(item);
        pendingMinHeight = UiAccess.getMinContentHeightTrusted(item);
        pendingPrefHeight = UiAccess.getPrefContentHeightTrusted(item, getCustomItemWidthLimit());
        pendingPrefWidth = UiAccess.getPrefContentWidthTrusted(item, pendingPrefHeight);
    }

    // A Command shared by several screens or items keeps one id while shown.
    void ensureCommandId(Command c) {
        if (UiAccess.getData(c) == null) {
            putCommand(nextId(c), c);
        }
    }

    void mapDisplayableCommands(Displayable d) {
        int n = UiAccess.getCommandCount(d);
        for (int i = 0; i < n; i++) {
            ensureCommandId(UiAccess.getCommand(d, i));
        }
    }

    void mapItemCommands(Item item) {
        int n = UiAccess.getCommandCount(item);
        for (int i = 0; i < n; i++) {
            ensureCommandId(UiAccess.getCommand(item, i));
        }
    }

    void putDisplayable(int id, Displayable d) {
        displayableMap.put(id, d);
        UiAccess.setData(d, new Integer(id));
    }

    void putItem(int id, Item item) {
        itemMap.put(id, item);
        UiAccess.setData(item, new Integer(id));
    }

    void putCommand(int id, Command c) {
        commandMap.put(id, c);
        UiAccess.setData(c, new Integer(id));
    }

    // Native items that give no id of their own share one key, under which
    // the map keeps only the last: the items are found through the screen.
    private static void clearItemPeers(Displayable d) {
        if (d instanceof Form) {
            Form f = (Form) d;
            for (int i = f.size() - 1; i >= 0; i--) {
                UiAccess.setData(f.get(i), null);
            }
        } else if (d instanceof Alert) {
            Gauge indicator = ((Alert) d).getIndicator();
            if (indicator != null) {
                UiAccess.setData(indicator, null);
            }
        }
    }

    // The ids of the screen shown before are void.
    void clearPeerMaps() {
        for (Enumeration e = commandMap.elements(); e.hasMoreElements();) {
            UiAccess.setData((Command) e.nextElement(), null);
        }
        commandMap.clear();
        for (Enumeration e = itemMap.elements(); e.hasMoreElements();) {
            UiAccess.setData((Item) e.nextElement(), null);
        }
        itemMap.clear();
        for (Enumeration e = displayableMap.elements(); e.hasMoreElements();) {
            UiAccess.setData((Displayable) e.nextElement(), null);
        }
        displayableMap.clear();
    }

    // The objects of the shown screen by native id, or null.
    public Displayable getDisplayable(int id) {
        return (Displayable) displayableMap.get(id);
    }

    public Item getItem(int id) {
        return (Item) itemMap.get(id);
    }

    public Command getCommand(int id) {
        return (Command) commandMap.get(id);
    }

    // ---------------------------------------------------------------- DisplayableListener

    public void shown(Display d, Displayable screen, Item focus) {
        if (screen instanceof Form) {
            if (focus != null) {
                scrollToItem((Form) screen, focus);
            }
            UiAccess.fireSizeChanged(screen, getGameCanvasWidth(screen), getGameCanvasHeight(screen));
        } else if (screen instanceof Canvas) {
            Canvas c = (Canvas) screen;
            UiAccess.fireSizeChanged(screen, getCanvasWidth(c), getCanvasHeight(c));
        } else if (screen instanceof Alert) {
            AlertType type = ((Alert) screen).getType();
            if (type != null) {
                playAlertSound(type);
            }
        }
    }

    public void hidden(Display d, Displayable screen) {
    }

    public void setTitle(Displayable screen, String title) {
        formSetTitle(screen, title);
    }

    public void setTicker(Displayable screen, Ticker ticker, String text) {
        formSetTicker(screen, text);
    }

    public void addCommand(Displayable screen, Command c) {
        ensureCommandId(c);
        formAddCommand(screen, c);
    }

    // The Command keeps its id until the next screen.
    public void removeCommand(Displayable screen, Command c) {
        formRemoveCommand(screen, c);
    }

    public void commandsChanged(Displayable screen) {
        mapDisplayableCommands(screen);
        formCommandsChanged(screen);
    }

    public void setCommandListener(Displayable screen, CommandListener listener) {
    }

    // ---------------------------------------------------------------- CanvasListener

    // The window switches at once; its new size and a paint come back as
    // upcalls, except for screen 0, whose id the window takes for no screen:
    // that one is told here, on the display event thread.
    public void setFullScreenMode(final Canvas c, boolean mode) {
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

    // ---------------------------------------------------------------- AlertListener

    public void setString(Alert a, String text) {
        if (alertSetString(a, text)) {
            UiAccess.setContentScrolls(a);
        }
    }

    public void setImage(Alert a, Image copy) {
        if (alertSetImage(a, copy)) {
            UiAccess.setContentScrolls(a);
        }
    }

    // Every change, a removal too: the window drops its present indicator,
    // and indicatorItem then creates the new one.
    public void setIndicator(Alert a, Gauge oldGauge, Gauge newGauge) {
        alertSetIndicator(a, oldGauge, newGauge);
    }

    public void indicatorItem(Alert a, Gauge oldGauge, Gauge newGauge) {
        if (newGauge != null) {
            createItem(newGauge);
        }
        if (oldGauge != null) {
            UiAccess.setData(oldGauge, null);
        }
    }

    public void setTimeout(Alert a, int timeout) {
    }

    public void setType(Alert a, AlertType type) {
        alertSetType(a, type);
    }

    public void dismissed(Alert a, boolean byTimeout) {
        alertDismiss(a, byTimeout);
    }

    // ---------------------------------------------------------------- ListListener

    public void setFitPolicy(List l, int policy) {
        listSetFitPolicy(l, policy);
    }

    public void contentsChanged(List l, String text, Image image, int index, int removeCount) {
        listSetContents(l, text, image, index, removeCount);
    }

    public void setFont(List l, int index, Font font) {
        listSetFont(l, index, font);
    }

    public void selectCommandChanged(List l, Command c) {
        if (c != null) {
            ensureCommandId(c);
        }
        listSetSelectCommand(l, c);
    }

    public void setSelectedFlags(List l, boolean[] flags) {
        listSetSelectedFlags(l, flags);
    }

    public void setSelectedIndex(List l, int index, boolean selected) {
        listSetSelectedIndex(l, index, selected);
    }

    // ---------------------------------------------------------------- TextBoxListener

    public void textChanged(TextBox b, int start, int count, String text) {
        textBoxSetText(b, start, count, text);
    }

    public void setConstraints(TextBox b, int constraints) {
        textBoxSetConstraints(b, constraints);
    }

    public void setInitialInputMode(TextBox b, String mode) {
        textBoxSetInputMode(b, mode);
    }

    public void setMaxSize(TextBox b, int maxSize) {
        textBoxSetMaxSize(b, maxSize);
    }

    // ---------------------------------------------------------------- FormListener

    // Told before the change, while the replaced items are still in the Form.
    // They keep their map entries until the next screen.
    public void itemRemoved(Form f, Item newItem, int index, int removeCount) {
        formItemRemovedHook(f, newItem, index, removeCount);
        for (int k = 0; k < removeCount; k++) {
            Item item = f.get(index + k);
            if (item == lastFocusedItem) {
                lastFocusedItem = null;
            }
            UiAccess.setData(item, null);
        }
    }

    // The new item has its native peer before the window is told.
    public void itemInserted(Form f, Item newItem, int index, int removeCount) {
        if (newItem != null) {
            createItem(newItem);
        }
        insertItem(f, newItem, index, removeCount);
    }

    public void setItemStateListener(Form f, ItemStateListener listener) {
        formSetItemStateListener(f, listener);
    }

    // ---------------------------------------------------------------- ItemListener

    public void addCommand(Item item, Command c) {
        ensureCommandId(c);
        addItemCommand(item, c);
    }

    public void removeCommand(Item item, Command c) {
        removeItemCommand(item, c);
    }

    public void setDefaultCommand(Item item, Command c) {
        if (c != null) {
            ensureCommandId(c);
        }
        setItemDefaultCommand(item, c);
    }

    public void setLabel(Item item, String label) {
        setItemLabel(item, label);
    }

    public void layoutChanged(Item item, int currentLayout) {
        itemLayoutChanged(item, currentLayout);
    }

    public void setPreferredSize(Item item, int width, int height) {
        itemSetPreferredSize(item, width, height);
    }

    public void setItemCommandListener(Item item, ItemCommandListener listener) {
    }

    // ---------------------------------------------------------------- ChoiceGroupListener

    public void setFitPolicy(ChoiceGroup g, int policy) {
        choiceGroupSetFitPolicy(g, policy);
    }

    public void contentsChanged(ChoiceGroup g, String text, Image image, int index, int removeCount) {
        choiceGroupSetContents(g, text, image, index, removeCount);
    }

    public void setFont(ChoiceGroup g, int index, Font font) {
        choiceGroupSetFont(g, index, font);
    }

    public void setSelectedFlags(ChoiceGroup g, boolean[] flags) {
        choiceGroupSetSelectedFlags(g, flags);
    }

    public void setSelectedIndex(ChoiceGroup g, int index, boolean selected) {
        choiceGroupSetSelectedIndex(g, index, selected);
    }

    // ---------------------------------------------------------------- DateFieldListener

    // A field without a date passes 0 for both halves and says it has none,
    // so the window neither shows nor commits a date nobody chose.
    public void setInputMode(DateField field, int mode, Date date) {
        long t = date != null ? date.getTime() : 0;
        dateFieldSetInputMode(field, mode, (int) (t >> 32), (int) t, date != null);
    }

    // The calendar's time comes also after setDate(null): the field's own
    // answer says whether it holds a date.
    public void setDate(DateField field, Date date) {
        long t = date.getTime();
        dateFieldSetDate(field, (int) (t >> 32), (int) t, field.getDate() != null);
    }

    // ---------------------------------------------------------------- GaugeListener

    public void setMaxValue(Gauge gauge, int maximum, int value) {
        gaugeSetMaxValue(gauge, maximum, value);
    }

    public void setValue(Gauge gauge, int value) {
        gaugeSetValue(gauge, value);
    }

    // ---------------------------------------------------------------- ImageItemListener

    public void setAltText(ImageItem item, String text) {
        imageItemSetAltText(item, text);
    }

    public void setImage(ImageItem item, Image copy) {
        imageItemSetImage(item, copy);
    }

    // The appearance is fixed when the native item is made.
    public void appearanceChanged(ImageItem item, int shownMode) {
        recreateItem(item);
    }

    // ---------------------------------------------------------------- StringItemListener

    public void setText(StringItem item, String text) {
        stringItemSetText(item, text);
    }

    public void setFont(StringItem item, Font font) {
        stringItemSetFont(item, font);
    }

    public void appearanceChanged(StringItem item, int shownMode) {
        recreateItem(item);
    }

    // ---------------------------------------------------------------- TextFieldListener

    public void textChanged(TextField f, int start, int count, String text) {
        textFieldSetText(f, start, count, text);
    }

    public void setConstraints(TextField f, int constraints) {
        textFieldSetConstraints(f, constraints);
    }

    public void setInitialInputMode(TextField f, String mode) {
        textFieldSetInputMode(f, mode);
    }

    public void setMaxSize(TextField f, int maxSize) {
        textFieldSetMaxSize(f, maxSize);
    }

    // ---------------------------------------------------------------- SpacerListener

    public void setMinimumSize(Spacer spacer, int width, int height) {
        spacerSetMinimumSize(spacer, width, height);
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

    // A Canvas follows its full-screen mode; a Form has the Canvas area
    // without full screen; the other screens fill the screen.
    public int getDisplayableWidth(Displayable screen) {
        if (screen instanceof Canvas) {
            return getCanvasWidth((Canvas) screen);
        }
        if (screen instanceof Alert) {
            return getFormWidth(screen);
        }
        if (screen instanceof List) {
            return getListWidth(screen);
        }
        if (screen instanceof TextBox) {
            return getTextBoxWidth(screen);
        }
        if (screen instanceof Form) {
            return getGameCanvasWidth(screen);
        }
        throw new IllegalArgumentException(String.valueOf(screen));
    }

    public int getDisplayableHeight(Displayable screen) {
        if (screen instanceof Canvas) {
            return getCanvasHeight((Canvas) screen);
        }
        if (screen instanceof Alert) {
            return getFormHeight(screen);
        }
        if (screen instanceof List) {
            return getListHeight(screen);
        }
        if (screen instanceof TextBox) {
            return getTextBoxHeight(screen);
        }
        if (screen instanceof Form) {
            return getGameCanvasHeight(screen);
        }
        throw new IllegalArgumentException(String.valueOf(screen));
    }

    // Sizes follow the item's content and the room the form gives it.
    public int getItemWidth(Item item) {
        return UiAccess.getItemWidth(item, false, formGetItemAreaWidth());
    }

    public int getItemHeight(Item item) {
        return UiAccess.getItemHeight(item, false, formGetItemAreaWidth());
    }

    public int getItemPreferredWidth(Item item) {
        return UiAccess.getItemWidth(item, true, formGetItemAreaWidth());
    }

    public int getItemPreferredHeight(Item item) {
        return UiAccess.getItemHeight(item, true, formGetItemAreaWidth());
    }

    // Whether the item has a native item on the shown Form.
    public static boolean hasPeer(Form f, Item item) {
        return UiAccess.getData(item) != null;
    }

    public Font getStringItemFont(StringItem item) {
        return fontOf(stringItemGetFont(item));
    }

    public Font getListFont(List l) {
        return fontOf(listGetFont(l, 0));
    }

    public Font getChoiceGroupFont(ChoiceGroup g) {
        return fontOf(choiceGroupGetFont(g, 0));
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
        ObjectList calls = swapSerialCalls();
        Graphics g = offscreenGraphics(c);
        UiAccess.firePaint(c, g, 0, 0, getCanvasWidth(c), getCanvasHeight(c));
        flushCanvasIfShown(c, g);
        runSerialCalls(calls);
    }

    // Under paintLock: a clip of the Canvas, flushed alone.
    void paintCanvasRegion(Canvas c, int x, int y, int w, int h) {
        ObjectList calls = swapSerialCalls();
        Graphics g = offscreenGraphics(c);
        g.clipRect(x, y, w, h);
        UiAccess.firePaint(c, g, x, y, w, h);
        flushCanvasRegion(c, g, x, y, w, h);
        runSerialCalls(calls);
    }

    // The calls deferred before the paint, in order. A paint forced by
    // serviceRepaints runs on the application's thread: its calls go to the
    // Display's queue instead, so that they run on the display event thread
    // as every serial call does, never inside another callback.
    private void runSerialCalls(ObjectList list) {
        int n = list.size();
        if (!eventLoop.isEventThread()) {
            synchronized (UiAccess.getLCDUILock()) {
                for (int i = 0; i < n; i++) {
                    UiAccess.requestCallSerially(display, (Runnable) list.elementAt(i));
                }
            }
            list.removeAllElements();
            return;
        }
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

    public int getCustomItemGameAction(CustomItem item, int keyCode) {
        return formGetCustomItemGameAction(item, keyCode);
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
        ObjectList calls = swapSerialCalls();
        if (w > 0 && h > 0) {
            Graphics g = Image.createImage(w, h).getGraphics();
            UiAccess.firePaint(item, g, w, h);
            customItemPaint(item, g);
        }
        runSerialCalls(calls);
    }

    void paintCustomItemRegion(CustomItem item, int x, int y, int w, int h, int contentWidth, int contentHeight) {
        ObjectList calls = swapSerialCalls();
        if (contentWidth > 0 && contentHeight > 0) {
            Graphics g = Image.createImage(contentWidth, contentHeight).getGraphics();
            g.clipRect(x, y, w, h);
            UiAccess.firePaint(item, g, contentWidth, contentHeight);
            customItemPaintRegion(item, g, x, y, w, h);
        }
        runSerialCalls(calls);
    }

    // The deferred calls become the running ones, which are returned.
    private ObjectList swapSerialCalls() {
        synchronized (serialLock) {
            ObjectList swap = deferredCalls;
            deferredCalls = runningCalls;
            runningCalls = swap;
            return swap;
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

    static native void cancelFormUpdate();

    // The width a Form gives each item, beside the scroll bar.
    static native int formGetItemAreaWidth();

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
    static native void dateFieldSetInputMode(DateField f, int mode, int dateHigh, int dateLow, boolean hasDate);

    static native void dateFieldSetDate(DateField f, int dateHigh, int dateLow, boolean hasDate);

    static native void gaugeSetMaxValue(Gauge g, int maximum, int value);

    static native void gaugeSetValue(Gauge g, int value);

    static native void imageItemSetImage(ImageItem item, Image image);

    static native void stringItemSetText(StringItem item, String text);

    static native void textFieldSetText(TextField f, int start, int count, String text);

    static native void textFieldSetConstraints(TextField f, int constraints);

    static native void textFieldSetInputMode(TextField f, String mode);

    static native void textFieldSetMaxSize(TextField f, int size);

    static native void spacerSetMinimumSize(Spacer s, int width, int height);

    // Whether the item kept the traversal, its direction, and the rectangle
    // the application wants visible, in the item's coordinates.
    static native void customItemTraverseResult(CustomItem item, int handled, int direction, int x, int y, int width,
            int height);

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

    // The application may move the visible rectangle; the window keeps the
    // focus in the item when it kept the traversal, and shows that rectangle.
    void customItemTraverse(CustomItem item, int direction, int viewportWidth, int viewportHeight, int x, int y,
            int width, int height) {
        int[] rect = {x, y, width, height};
        boolean handled = UiAccess.fireTraverse(item, direction, viewportWidth, viewportHeight, rect);
        if (handled) {
            traversingItem = item;
        } else {
            if (traversingItem == item) {
                traversingItem = null;
            }
            UiAccess.fireTraverseOut(item);
        }
        customItemTraverseResult(item, handled ? 1 : 0, direction, rect[0], rect[1], rect[2], rect[3]);
    }

    // The focus left the item. One that declined its last traversal has
    // heard traverseOut already.
    void customItemTraverseOut(CustomItem item) {
        if (traversingItem != item) {
            return;
        }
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
        dumpMap(out, itemMap);
        out.println("Command Map:");
        dumpMap(out, commandMap);
    }

    private static void dumpMap(java.io.PrintStream out, IntHashtable map) {
        int[] keys = map.keys();
        com.vylo.util.Sort.sort(keys);
        for (int i = 0; i < keys.length; i++) {
            out.println("  " + keys[i] + " -> " + describePeer(map.get(keys[i])));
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
