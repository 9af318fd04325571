package com.vylo.midp.lcdui;

// The screen's geometry and capabilities from the main window's screen
// query. The statics are read once at start; a rotation reads the width and
// height again (ScreenRotation.request).
public final class ScreenInfo {
    public static int screenWidth;
    public static int screenHeight;
    public static int alphaLevels;
    public static int colorDepth;
    public static boolean isColor;
    public static boolean hasPointerEvents;
    public static boolean hasRepeatEvents;
    public static boolean isDoubleBuffered;

    // Filled by read, in this order.
    public int width;
    public int height;  // less the title and menu bars
    public int fullWidth;
    public int fullHeight;
    public int alphaLevelCount;
    public int color;
    public int depth;
    public boolean colorFlag;
    public boolean pointerFlag;
    public boolean motionFlag;
    public boolean repeatFlag;
    public boolean doubleBufferedFlag;

    static {
        ScreenInfo info = new ScreenInfo();
        read(info);
        screenWidth = info.fullWidth;
        screenHeight = info.fullHeight;
        alphaLevels = info.alphaLevelCount;
        colorDepth = info.depth;
        isColor = info.colorFlag;
        hasPointerEvents = info.pointerFlag;
        hasRepeatEvents = info.repeatFlag;
        isDoubleBuffered = info.doubleBufferedFlag;
    }

    public static native void read(ScreenInfo info);

    // The platform's rotation call: nothing turns on this device.
    public static native int getRotation(int rotation);
}
