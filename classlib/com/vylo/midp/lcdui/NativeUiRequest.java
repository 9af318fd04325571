package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.UiAccess;

// One upcall of the form window, run on the display event thread: the
// sub-code, then its arguments. The screens' sub-codes act here; the item
// screens' ones are not served yet and do nothing.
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

    public void run() {
        int subCode = nextInt();
        switch (subCode) {
        case 1: {
            Displayable screen = lookAndFeel.getDisplayable(nextInt());
            int command = nextInt();
            if (screen != null) {
                UiAccess.fireCommandAction(screen, lookAndFeel.getCommand(command));
            }
            break;
        }
        case 18: {
            Displayable screen = lookAndFeel.getDisplayable(nextInt());
            if (screen instanceof Canvas) {
                lookAndFeel.repaintCanvas((Canvas) screen);
            }
            break;
        }
        case 20: {
            Canvas c = (Canvas) lookAndFeel.getDisplayable(nextInt());
            int keyCode = nextInt();
            int kind = nextInt();
            if (kind == 0) {
                UiAccess.fireKeyPressed(c, keyCode);
            } else if (kind == 1) {
                UiAccess.fireKeyRepeated(c, keyCode);
            } else if (kind == 2) {
                UiAccess.fireKeyReleased(c, keyCode);
            }
            break;
        }
        case 21: {
            Canvas c = (Canvas) lookAndFeel.getDisplayable(nextInt());
            int x = nextInt();
            int y = nextInt();
            int kind = nextInt();
            if (kind == 0) {
                UiAccess.firePointerPressed(c, x, y);
            } else if (kind == 1) {
                UiAccess.firePointerDragged(c, x, y);
            } else if (kind == 2) {
                UiAccess.firePointerReleased(c, x, y);
            }
            break;
        }
        case 24: {
            Displayable screen = lookAndFeel.getDisplayable(nextInt());
            int width = nextInt();
            int height = nextInt();
            if (screen != null) {
                UiAccess.fireSizeChanged(screen, width, height);
            }
            break;
        }
        default:
            break;
        }
    }
}
