package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.CustomItem;

// One paint waiting for the repaint dispatcher. A Canvas request carries no
// region: the Canvas keeps its own and the whole Canvas is painted. A
// CustomItem request carries the item's content size at the time it was
// asked for, and a region when only that part is repainted.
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

    public RepaintRequest(CustomItem item, int contentWidth, int contentHeight) {
        target = item;
        regionOnly = false;
        kind = CUSTOM_ITEM;
        this.contentWidth = contentWidth;
        this.contentHeight = contentHeight;
    }

    public RepaintRequest(CustomItem item, int x, int y, int width, int height, int contentWidth, int contentHeight) {
        target = item;
        regionOnly = true;
        kind = CUSTOM_ITEM;
        this.x = x;
        this.y = y;
        this.width = width;
        this.height = height;
        this.contentWidth = contentWidth;
        this.contentHeight = contentHeight;
    }
}
