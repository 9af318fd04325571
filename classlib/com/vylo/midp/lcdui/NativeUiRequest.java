package com.vylo.midp.lcdui;

import java.util.Date;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;
import javax.microedition.lcdui.UiAccess;

// One upcall of the form window, run on the display event thread: the
// sub-code, then its arguments, each an int[1] or a String. Ids are looked
// up in the maps of the screen shown now, so a request posted for an older
// screen finds nothing: the screen sub-codes test for that, the others fail
// on the null target, as does a short payload; the Display reports the
// failure and runs the next serial call.
final class NativeUiRequest implements Runnable {
    private final NativeLookAndFeel lookAndFeel;
    private final Object[] args;
    private int nextArg;

    NativeUiRequest(NativeLookAndFeel lookAndFeel, Object[] args) {
        this.lookAndFeel = lookAndFeel;
        this.args = args;
    }

    void post() {
        UiAccess.requestCallSerially(lookAndFeel.getDisplay(), this);
    }

    private int nextInt() {
        return ((int[]) args[nextArg++])[0];
    }

    private boolean nextBoolean() {
        return nextInt() != 0;
    }

    private String nextString() {
        return (String) args[nextArg++];
    }

    private boolean[] nextBooleanArray() {
        int[] values = (int[]) args[nextArg++];
        boolean[] flags = new boolean[values.length];
        for (int i = 0; i < values.length; i++) {
            flags[i] = values[i] != 0;
        }
        return flags;
    }

    private Displayable nextScreen() {
        return lookAndFeel.getDisplayable(nextInt());
    }

    private Item nextItem() {
        return lookAndFeel.getItem(nextInt());
    }

    public void run() {
        int subCode = nextInt();
        if (subCode >= 0 && subCode <= 17) {
            runFormRequest(subCode);
        } else if (subCode >= 18 && subCode <= 24) {
            runCanvasRequest(subCode);
        } else if (subCode >= 25 && subCode <= 37) {
            runItemRequest(subCode);
        }
    }

    // Commands, focus, and the values the native screens and items report.
    private void runFormRequest(int subCode) {
        switch (subCode) {
        case 1: {
            Displayable screen = nextScreen();
            int command = nextInt();
            if (screen != null) {
                UiAccess.fireCommandAction(screen, lookAndFeel.getCommand(command));
            }
            break;
        }
        case 2: {
            Item item = nextItem();
            UiAccess.fireCommandAction(item, lookAndFeel.getCommand(nextInt()));
            break;
        }
        case 3: {
            Displayable screen = nextScreen();
            if (screen != null) {
                UiAccess.setContentScrolls((Alert) screen);
            }
            break;
        }
        case 4: {
            Displayable form = nextScreen();
            Item item = nextItem();
            if (form != null) {
                lookAndFeel.itemFocused((Form) form, item);
            }
            break;
        }
        case 8: {
            TextBox box = (TextBox) nextScreen();
            UiAccess.setTextInternal(box, nextString());
            break;
        }
        case 10: {
            List list = (List) nextScreen();
            boolean[] flags = nextBooleanArray();
            int from = nextInt();
            UiAccess.setSelectedFlagsInternal(list, flags, from, nextInt());
            break;
        }
        case 11: {
            List list = (List) nextScreen();
            int index = nextInt();
            UiAccess.setSelectedIndexInternal(list, index, nextBoolean());
            break;
        }
        case 12: {
            List list = (List) nextScreen();
            UiAccess.fireFocusChanged(list, nextInt());
            break;
        }
        case 13: {
            TextField field = (TextField) nextItem();
            UiAccess.setTextInternal(field, nextString());
            break;
        }
        case 14: {
            DateField field = (DateField) nextItem();
            long high = nextInt();
            long low = nextInt() & 0xFFFFFFFFL;
            UiAccess.setDateInternal(field, new Date((high << 32) + low));
            break;
        }
        case 15: {
            Gauge gauge = (Gauge) nextItem();
            UiAccess.setValueInternal(gauge, nextInt());
            break;
        }
        case 16: {
            ChoiceGroup group = (ChoiceGroup) nextItem();
            boolean[] flags = nextBooleanArray();
            int from = nextInt();
            UiAccess.setSelectedFlagsInternal(group, flags, from, nextInt());
            break;
        }
        case 17: {
            ChoiceGroup group = (ChoiceGroup) nextItem();
            int index = nextInt();
            UiAccess.setSelectedIndexInternal(group, index, nextBoolean());
            break;
        }
        default:
            break;  // 0, 5, 6, 7 and 9 carry nothing to do
        }
    }

    // The shown Canvas: paints, keys, the pen, the Display covered, sizes.
    private void runCanvasRequest(int subCode) {
        switch (subCode) {
        case 18: {
            Displayable screen = nextScreen();
            if (screen != null) {
                synchronized (lookAndFeel.paintLock) {
                    lookAndFeel.paintCanvas((Canvas) screen);
                }
            }
            break;
        }
        case 19: {
            Displayable screen = nextScreen();
            int x = nextInt();
            int y = nextInt();
            int w = nextInt();
            int h = nextInt();
            if (screen != null) {
                synchronized (lookAndFeel.paintLock) {
                    lookAndFeel.paintCanvasRegion((Canvas) screen, x, y, w, h);
                }
            }
            break;
        }
        case 20: {
            Canvas c = (Canvas) nextScreen();
            int keyCode = nextInt();
            lookAndFeel.canvasKeyEvent(c, keyCode, nextInt());
            break;
        }
        case 21: {
            Canvas c = (Canvas) nextScreen();
            int x = nextInt();
            int y = nextInt();
            lookAndFeel.canvasPointerEvent(c, x, y, nextInt());
            break;
        }
        case 22:
            lookAndFeel.obscured(nextInt());
            break;
        case 23:
            lookAndFeel.unobscured(nextInt());
            break;
        default: {
            Displayable screen = nextScreen();
            int width = nextInt();
            int height = nextInt();
            if (screen != null) {
                UiAccess.fireSizeChanged(screen, width, height);
            }
            break;
        }
        }
    }

    // CustomItems, and the debug listings.
    private void runItemRequest(int subCode) {
        switch (subCode) {
        case 25: {
            CustomItem item = (CustomItem) nextItem();
            int w = nextInt();
            lookAndFeel.paintCustomItem(item, w, nextInt());
            break;
        }
        case 26: {
            CustomItem item = (CustomItem) nextItem();
            int x = nextInt();
            int y = nextInt();
            int w = nextInt();
            int h = nextInt();
            int contentWidth = nextInt();
            lookAndFeel.paintCustomItemRegion(item, x, y, w, h, contentWidth, nextInt());
            break;
        }
        case 27: {
            CustomItem item = (CustomItem) nextItem();
            int keyCode = nextInt();
            lookAndFeel.customItemKeyEvent(item, keyCode, nextInt());
            break;
        }
        case 28: {
            CustomItem item = (CustomItem) nextItem();
            int x = nextInt();
            int y = nextInt();
            lookAndFeel.customItemPointerEvent(item, x, y, nextInt());
            break;
        }
        case 29:
            UiAccess.fireHideNotify((CustomItem) nextItem());
            break;
        case 30:
            UiAccess.fireShowNotify((CustomItem) nextItem());
            break;
        case 31: {
            CustomItem item = (CustomItem) nextItem();
            int w = nextInt();
            UiAccess.fireSizeChanged(item, w, nextInt());
            break;
        }
        case 32: {
            CustomItem item = (CustomItem) nextItem();
            int direction = nextInt();
            int viewportWidth = nextInt();
            int viewportHeight = nextInt();
            int x = nextInt();
            int y = nextInt();
            int w = nextInt();
            int h = nextInt();
            lookAndFeel.customItemTraverse(item, direction, viewportWidth, viewportHeight, x, y, w, h);
            break;
        }
        case 33:
            lookAndFeel.customItemTraverseOut((CustomItem) nextItem());
            break;
        case 34:
            lookAndFeel.dumpMaps(System.out);
            break;
        case 36:
            lookAndFeel.dumpDisplayable(System.out, nextScreen());
            break;
        case 37:
            lookAndFeel.dumpItem(System.out, nextItem());
            break;
        default:
            break;  // 35 carries nothing to do
        }
    }
}
