package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.UiAccess;

// Hooks a look-and-feel (or null) into a screen's model as its listener.
public final class DisplayableListeners {
    private DisplayableListeners() {
    }

    public static void install(Displayable d, NativeLookAndFeel lf) {
        if (d instanceof Canvas) {
            UiAccess.setCanvasListener((Canvas) d, lf);
        } else {
            throw new IllegalArgumentException();
        }
    }
}
