package com.vylo.midp.lcdui;

import javax.microedition.lcdui.game.GameCanvas;
import javax.microedition.lcdui.game.GameCanvasAccess;

// The screen's rotation state, 0-3 for 0, 90, 180 and 270 degrees, and the
// "ScreenRotate:" platform request that asks for one.
public final class ScreenRotation {
    private static final String PREFIX = "ScreenRotate:";

    private static int rotationState;

    // The display's orientation lands here (readOrientation).
    private int orientation;

    static {
        ScreenRotation current = new ScreenRotation();
        readOrientation(current);
        rotationState = current.orientation;
    }

    private ScreenRotation() {
    }

    public static int getState() {
        return rotationState;
    }

    public static void setState(int n) {
        if (n < 0 || n > 3) {
            throw new RuntimeException("Illegal rotation state!!");
        }
        rotationState = n;
    }

    public static void apply() {
        request(rotationState);
    }

    public static void request(int n) {
        ScreenInfo info = new ScreenInfo();
        ScreenInfo.read(info);
        if (n < 0 || n > 3) {
            throw new RuntimeException("Illegal screen rotation request");
        }
        ScreenInfo.getRotation(n);
        ScreenInfo.read(info);
        ScreenInfo.screenWidth = info.fullWidth;
        ScreenInfo.screenHeight = info.fullHeight;
    }

    // 0-3 for "ScreenRotate:" and 0, 90, 180 or 270 (spaces around the value
    // allowed); -1 for anything else.
    public static int parseAttribute(String s) {
        if (s == null || !s.startsWith(PREFIX)) {
            return -1;
        }
        String value = s.substring(s.indexOf(':') + 1).trim();
        if (value.equals("0")) {
            return 0;
        }
        if (value.equals("90")) {
            return 1;
        }
        if (value.equals("180")) {
            return 2;
        }
        if (value.equals("270")) {
            return 3;
        }
        return -1;
    }

    // Tells a shown GameCanvas the size it has after a rotation.
    public static void notifySizeChanged(GameCanvas c, int w, int h) {
        GameCanvasAccess.notifySizeChanged(c, w, h);
    }

    // Posts orientation n (0-3) to the system queue; false for another n.
    public static native boolean postOrientation(int n);

    private static native void readOrientation(ScreenRotation holder);
}
