package javax.microedition.lcdui;

import java.util.Date;

import com.vylo.midp.lcdui.AlertListener;
import com.vylo.midp.lcdui.CanvasListener;
import com.vylo.midp.lcdui.ChoiceGroupListener;
import com.vylo.midp.lcdui.CustomItemListener;
import com.vylo.midp.lcdui.DateFieldListener;
import com.vylo.midp.lcdui.DisplayCapabilities;
import com.vylo.midp.lcdui.FormListener;
import com.vylo.midp.lcdui.GaugeListener;
import com.vylo.midp.lcdui.ImageItemListener;
import com.vylo.midp.lcdui.ListFocusListener;
import com.vylo.midp.lcdui.ListListener;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.midp.lcdui.RunnableTask;
import com.vylo.midp.lcdui.ScreenInfo;
import com.vylo.midp.lcdui.SpacerListener;
import com.vylo.midp.lcdui.StringItemListener;
import com.vylo.midp.lcdui.TextBoxListener;
import com.vylo.midp.lcdui.TextFieldListener;
import com.vylo.midp.lcdui.TimerHandle;

// The door to the package members of the LCDUI classes for the runtime's
// other packages. Each member checks its target first, then calls the
// member of the same name.
public final class UiAccess {
    private UiAccess() {
    }

    private static void check(Object target) {
        if (target == null) {
            throw new NullPointerException();
        }
    }

    public static Object getLCDUILock() {
        return Display.LCDUI_LOCK;
    }

    public static NativeLookAndFeel getLookAndFeel() {
        return Display.currentLookAndFeel();
    }

    public static Display getForegroundDisplay() {
        return Display.getForegroundDisplay();
    }

    // ---------------------------------------------------------------- the game canvas's

    // The display capabilities of the calling application's Display.
    public static DisplayCapabilities getCapabilities() {
        return Display.currentCapabilities();
    }

    // The Display of the calling application, or null.
    public static Display getCurrentDisplay() {
        return Display.current();
    }

    // src stretched over the top-left w x h of the mutable dst.
    public static void scaleInto(Image src, Image dst, int w, int h) {
        ImageScaler.scaleInto(src, dst, w, h);
    }

    // Whether dst holds nothing but src stretched over the whole of it.
    public static boolean holdsScaled(Image dst, Image src) {
        return ImageScaler.holdsScaled(dst, src);
    }

    // ---------------------------------------------------------------- the task manager's

    public static Display createDisplay(Object a, Object b) {
        return Display.createDisplay(a, b);
    }

    public static void resetDisplayFlag(Display d) {
        check(d);
        d.creationFlag = false;
    }

    public static void switchForeground(Display from, Display to) {
        Display.switchForeground(from, to);
    }

    public static void activate(Display d) {
        check(d);
        Display.activate(d);
    }

    public static void deactivate(Display d) {
        check(d);
        Display.deactivate(d);
    }

    // r runs on the display's event loop after delay ms.
    public static TimerHandle schedule(Display d, Runnable r, long delay) {
        RunnableTask task = new RunnableTask(r);
        check(d);
        return d.eventLoop.schedule(task, (int) delay, false);
    }

    // Repaints the whole screen of that display.
    public static void refresh(Display d) {
        check(d);
        d.refresh(0, 0, ScreenInfo.screenWidth, ScreenInfo.screenHeight);
    }

    // ---------------------------------------------------------------- Display

    public static void setObscured(Display d, boolean obscured) {
        check(d);
        d.setObscured(obscured);
    }

    public static void requestCallSerially(Display d, Runnable r) {
        check(d);
        d.requestCallSerially(r);
    }

    public static void setMIDletTrusted(Display d, boolean trusted) {
        check(d);
        d.setMIDletTrusted(trusted);
    }

    public static void control(Display d, boolean start) {
        check(d);
        d.control(start);
    }

    public static void requestScreenRotation(Display d) {
        check(d);
        d.requestScreenRotation();
    }

    // ---------------------------------------------------------------- Displayable and Command

    public static void fireCommandAction(Displayable d, Command c) {
        check(d);
        d.fireCommandAction(c);
    }

    public static Command getCommand(Displayable d, int index) {
        check(d);
        return d.getCommand(index);
    }

    public static int getCommandCount(Displayable d) {
        check(d);
        return d.getCommandCount();
    }

    public static void notifyCommandsChanged(Displayable d) {
        check(d);
        d.notifyCommandsChanged();
    }

    public static void setData(Displayable d, Object data) {
        check(d);
        d.setData(data);
    }

    public static Object getData(Displayable d) {
        check(d);
        return d.getData();
    }

    public static void fireSizeChanged(Displayable d, int w, int h) {
        check(d);
        d.fireSizeChanged(w, h);
    }

    public static boolean addCommands(Displayable d, Command[] list) {
        check(d);
        return d.addCommands(list);
    }

    public static boolean removeCommands(Displayable d, Command[] list) {
        check(d);
        return d.removeCommands(list);
    }

    public static Object getData(Command c) {
        check(c);
        return c.getData();
    }

    public static void setData(Command c, Object data) {
        check(c);
        c.setData(data);
    }

    // ---------------------------------------------------------------- Item

    public static void fireCommandAction(Item item, Command c) {
        check(item);
        item.fireCommandAction(c);
    }

    public static Command getCommand(Item item, int index) {
        check(item);
        return item.getCommand(index);
    }

    public static int getCommandCount(Item item) {
        check(item);
        return item.getCommandCount();
    }

    public static Object getData(Item item) {
        check(item);
        return item.getData();
    }

    public static void setData(Item item, Object data) {
        check(item);
        item.setData(data);
    }

    public static Screen getParent(Item item) {
        check(item);
        return item.getParent();
    }

    public static Command getDefaultCommand(Item item) {
        check(item);
        return item.getDefaultCommand();
    }

    // ---------------------------------------------------------------- Form

    public static int indexOf(Form f, Item item) {
        check(f);
        return f.indexOf(item);
    }

    public static void setFormListener(Form f, FormListener l) {
        check(f);
        f.setFormListener(l);
    }

    public static void setChoiceGroupListener(Form f, ChoiceGroupListener l) {
        check(f);
        f.setChoiceGroupListener(l);
    }

    public static void setCustomItemListener(Form f, CustomItemListener l) {
        check(f);
        f.setCustomItemListener(l);
    }

    public static void setDateFieldListener(Form f, DateFieldListener l) {
        check(f);
        f.setDateFieldListener(l);
    }

    public static void setGaugeListener(Form f, GaugeListener l) {
        check(f);
        f.setGaugeListener(l);
    }

    public static void setImageItemListener(Form f, ImageItemListener l) {
        check(f);
        f.setImageItemListener(l);
    }

    public static void setSpacerListener(Form f, SpacerListener l) {
        check(f);
        f.setSpacerListener(l);
    }

    public static void setStringItemListener(Form f, StringItemListener l) {
        check(f);
        f.setStringItemListener(l);
    }

    public static void setTextFieldListener(Form f, TextFieldListener l) {
        check(f);
        f.setTextFieldListener(l);
    }

    // ---------------------------------------------------------------- Alert, Gauge and DateField

    public static void setAlertListener(Alert a, AlertListener l) {
        check(a);
        a.setAlertListener(l);
    }

    // The listener of the alert's indicator gauge.
    public static void setGaugeListener(Alert a, GaugeListener l) {
        check(a);
        a.setGaugeListener(l);
    }

    public static void setContentScrolls(Alert a) {
        check(a);
        a.setContentScrolls();
    }

    public static void setValueInternal(Gauge g, int value) {
        check(g);
        g.setValueInternal(value);
    }

    public static void setDateInternal(DateField f, Date date) {
        check(f);
        f.setDateInternal(date);
    }

    // ---------------------------------------------------------------- List, ChoiceGroup, TextBox and TextField

    public static void setListListener(List l, ListListener listener) {
        check(l);
        l.setListListener(listener);
    }

    public static void setListFocusListener(List l, ListFocusListener listener) {
        check(l);
        l.setListFocusListener(listener);
    }

    public static void fireFocusChanged(List l, int index) {
        check(l);
        l.fireFocusChanged(index);
    }

    public static void setSelectedFlagsInternal(List l, boolean[] flags) {
        check(l);
        l.setSelectedFlagsInternal(flags);
    }

    public static void setSelectedFlagsInternal(List l, boolean[] flags, int from, int count) {
        check(l);
        l.setSelectedFlagsInternal(flags, from, count);
    }

    public static void setSelectedIndexInternal(List l, int index, boolean selected) {
        check(l);
        l.setSelectedIndexInternal(index, selected);
    }

    public static void setSelectedFlagsInternal(ChoiceGroup g, boolean[] flags) {
        check(g);
        g.setSelectedFlagsInternal(flags);
    }

    public static void setSelectedFlagsInternal(ChoiceGroup g, boolean[] flags, int from, int count) {
        check(g);
        g.setSelectedFlagsInternal(flags, from, count);
    }

    public static void setSelectedIndexInternal(ChoiceGroup g, int index, boolean selected) {
        check(g);
        g.setSelectedIndexInternal(index, selected);
    }

    public static void setTextBoxListener(TextBox b, TextBoxListener listener) {
        check(b);
        b.setTextBoxListener(listener);
    }

    // Before the box is shown: its text shows selected.
    public static void proposeText(TextBox b) {
        check(b);
        synchronized (Display.LCDUI_LOCK) {
            b.proposedText = true;
        }
    }

    public static void setTextInternal(TextBox b, String text) {
        check(b);
        b.setTextInternal(text);
    }

    public static void setTextInternal(TextField f, String text) {
        check(f);
        f.setTextInternal(text);
    }

    // ---------------------------------------------------------------- CustomItem

    public static void fireShowNotify(CustomItem item) {
        check(item);
        item.fireShowNotify();
    }

    public static void fireHideNotify(CustomItem item) {
        check(item);
        item.fireHideNotify();
    }

    public static void firePaint(CustomItem item, Graphics g, int width, int height) {
        check(item);
        item.firePaint(g, width, height);
    }

    public static void fireSizeChanged(CustomItem item, int width, int height) {
        check(item);
        item.fireSizeChanged(width, height);
    }

    public static boolean fireTraverse(CustomItem item, int dir, int viewportWidth, int viewportHeight, int[] visRect) {
        check(item);
        return item.fireTraverse(dir, viewportWidth, viewportHeight, visRect);
    }

    public static void fireTraverseOut(CustomItem item) {
        check(item);
        item.fireTraverseOut();
    }

    public static void fireKeyPressed(CustomItem item, int keyCode) {
        check(item);
        item.fireKeyPressed(keyCode);
    }

    public static void fireKeyRepeated(CustomItem item, int keyCode) {
        check(item);
        item.fireKeyRepeated(keyCode);
    }

    public static void fireKeyReleased(CustomItem item, int keyCode) {
        check(item);
        item.fireKeyReleased(keyCode);
    }

    public static void firePointerPressed(CustomItem item, int x, int y) {
        check(item);
        item.firePointerPressed(x, y);
    }

    public static void firePointerDragged(CustomItem item, int x, int y) {
        check(item);
        item.firePointerDragged(x, y);
    }

    public static void firePointerReleased(CustomItem item, int x, int y) {
        check(item);
        item.firePointerReleased(x, y);
    }

    // A mutable image that starts all of the ARGB colour, alpha included.
    public static Image createArgbImage(int width, int height, int argb) {
        Image image = Image.createImage(width, height);
        Image.argbFillNative(image, argb);
        return image;
    }

    // An item's size in a Form that gives it `area` pixels across.
    public static int getItemWidth(Item item, boolean preferred, int area) {
        return ItemSizes.width(item, preferred, area);
    }

    public static int getItemHeight(Item item, boolean preferred, int area) {
        return ItemSizes.height(item, preferred, area);
    }

    public static int getMinContentWidthTrusted(CustomItem item) {
        check(item);
        return item.getMinContentWidthTrusted();
    }

    public static int getMinContentHeightTrusted(CustomItem item) {
        check(item);
        return item.getMinContentHeightTrusted();
    }

    public static int getPrefContentWidthTrusted(CustomItem item, int height) {
        check(item);
        return item.getPrefContentWidthTrusted(height);
    }

    public static int getPrefContentHeightTrusted(CustomItem item, int width) {
        check(item);
        return item.getPrefContentHeightTrusted(width);
    }

    // ---------------------------------------------------------------- Canvas

    public static void setCanvasListener(Canvas c, CanvasListener l) {
        check(c);
        c.setCanvasListener(l);
    }

    public static void firePointerPressed(Canvas c, int x, int y) {
        check(c);
        c.firePointerPressed(x, y);
    }

    public static void firePointerDragged(Canvas c, int x, int y) {
        check(c);
        c.firePointerDragged(x, y);
    }

    public static void firePointerReleased(Canvas c, int x, int y) {
        check(c);
        c.firePointerReleased(x, y);
    }

    public static void fireKeyPressed(Canvas c, int keyCode) {
        check(c);
        c.fireKeyPressed(keyCode);
    }

    public static void fireKeyRepeated(Canvas c, int keyCode) {
        check(c);
        c.fireKeyRepeated(keyCode);
    }

    public static void fireKeyReleased(Canvas c, int keyCode) {
        check(c);
        c.fireKeyReleased(keyCode);
    }

    // A repaint request of c was dropped unpainted: its next repaint must
    // queue a new one.
    public static void forgetPendingRepaint(Canvas c) {
        check(c);
        c.forgetPendingRepaint();
    }

    public static void firePaint(Canvas c, Graphics g, int x, int y, int width, int height) {
        check(c);
        c.firePaint(g, x, y, width, height);
    }

    public static Object getGraphicsLock(Canvas c) {
        check(c);
        return c.getGraphicsLock();
    }

    public static boolean isFullScreenMode(Canvas c) {
        check(c);
        return c.isFullScreenMode();
    }

    public static boolean isPainting(Canvas c) {
        check(c);
        return c.isPainting();
    }

    public static void setSuppressKeyEvents(Canvas c, boolean suppress) {
        check(c);
        c.setSuppressKeyEvents(suppress);
    }

    // The keys held and those pressed since the previous read, which this
    // read forgets.
    public static int getKeyStates(Canvas c) {
        check(c);
        return c.getKeyStates();
    }

    // ---------------------------------------------------------------- Graphics

    public static void reset(Graphics g) {
        check(g);
        g.reset();
    }

    public static void pushContext(Graphics g) {
        check(g);
        g.push_context();
    }

    public static void popContext(Graphics g) {
        check(g);
        g.pop_context();
    }

    public static void setHardClip(Graphics g) {
        check(g);
        g.setHardClip();
    }

    public static void clearHardClip(Graphics g) {
        check(g);
        g.clearHardClip();
    }

    public static void setScreenGraphicsBehavior(Graphics g, boolean on) {
        check(g);
        g.setScreenGraphicsBehavior(on);
    }

    // g draws into img from now on, with a full clip and the default state.
    public static void rotateGraphics(Graphics g, Image img) {
        check(g);
        g.resize(img.getWidth(), img.getHeight());
        g.setDestination(img);
    }
}
