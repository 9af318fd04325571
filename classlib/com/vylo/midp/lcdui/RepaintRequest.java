package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Canvas;

// One paint waiting for the repaint dispatcher. A Canvas request carries no
// region: the Canvas keeps its own and the whole Canvas is painted.
public final class RepaintRequest {
    public static final int CANVAS = 0;
    public static final int CUSTOM_ITEM = 1;

    final Object target;
    final boolean regionOnly;
    final int kind;
    int x;
    int y;
    int width;
    int height;
    int contentWidth;
    int contentHeight;

    public RepaintRequest(Canvas c) {
        target = c;
        regionOnly = false;
        kind = CANVAS;
    }
}
