package javax.microedition.lcdui;

/**
 * The drawing context. Translation, clip, colour, stroke and font live in
 * plain fields that the drawing natives read directly; every context draws
 * into the surface of a mutable Image. The clip is kept in surface
 * coordinates (x2 and y2 exclusive) and never leaves the hard clip.
 */
public abstract class Graphics {
    public static final int HCENTER = 1;
    public static final int VCENTER = 2;
    public static final int LEFT = 4;
    public static final int RIGHT = 8;
    public static final int TOP = 16;
    public static final int BOTTOM = 32;
    public static final int BASELINE = 64;
    public static final int SOLID = 0;
    public static final int DOTTED = 1;

    // The natives read these by their offsets: keep the order.
    private Object lock;
    private boolean hardClipEnabled;
    int transX;
    int transY;
    int clipX1;
    int clipY1;
    int clipX2;
    int clipY2;
    int hardX1;
    int hardY1;
    int hardX2;
    int hardY2;
    int colour;
    int greyColour;
    int greyValue;
    int deviceColour;
    int stroke;
    Font font;
    int width;
    int height;
    int nativeWord;
    Image destination;
    private GraphicsState firstSaved;
    private GraphicsState topSaved;
    boolean screenBehaviour;

    Graphics(int width, int height) {
        lock = new Object();
        hardClipEnabled = true;
        destination = null;
        this.width = width & 0x7FFF;
        this.height = height & 0x7FFF;
        reset();
    }

    void setScreenGraphicsBehavior(boolean on) {
        screenBehaviour = on;
    }

    public void translate(int x, int y) {
        transX += x;
        transY += y;
    }

    public int getTranslateX() {
        return transX;
    }

    public int getTranslateY() {
        return transY;
    }

    public int getColor() {
        return colour & 0x00FFFFFF;
    }

    public int getRedComponent() {
        return (colour >> 16) & 0xFF;
    }

    public int getGreenComponent() {
        return (colour >> 8) & 0xFF;
    }

    public int getBlueComponent() {
        return colour & 0xFF;
    }

    public int getGrayScale() {
        // Computed only when the colour changed since the last time.
        if (greyColour != colour) {
            greyColour = colour;
            greyValue = (76 * getRedComponent() + 150 * getGreenComponent() + 29 * getBlueComponent()) >> 8;
        }
        return greyValue;
    }

    public void setColor(int red, int green, int blue) {
        if (((red | green | blue) & ~0xFF) != 0) {
            throw new IllegalArgumentException();
        }
        setColor((red << 16) | (green << 8) | blue);
    }

    public void setColor(int rgb) {
        int c = rgb | 0xFF000000;
        if (c != colour) {
            colour = c;
            deviceColour = setGraphicsColor(c, 0, false);
        }
    }

    public void setGrayScale(int value) {
        if (value < 0 || value > 255) {
            throw new IllegalArgumentException();
        }
        int c = 0xFF000000 | value << 16 | value << 8 | value;
        colour = c;
        greyColour = c;
        greyValue = value;
        deviceColour = setGraphicsColor(c, value, true);
    }

    public Font getFont() {
        return font;
    }

    public void setStrokeStyle(int style) {
        if (style != SOLID && style != DOTTED) {
            throw new IllegalArgumentException();
        }
        stroke = style;
    }

    public int getStrokeStyle() {
        return stroke;
    }

    public void setFont(Font f) {
        font = f == null ? Font.getDefaultFont() : f;
    }

    public int getClipX() {
        return clipX1 - transX;
    }

    public int getClipY() {
        return clipY1 - transY;
    }

    public int getClipWidth() {
        return clipX2 - clipX1;
    }

    public int getClipHeight() {
        return clipY2 - clipY1;
    }

    public void clipRect(int x, int y, int w, int h) {
        intersect(x, y, w, h, clipX1, clipY1, clipX2, clipY2, clipX1, clipY1);
    }

    public void setClip(int x, int y, int w, int h) {
        intersect(x, y, w, h, hardX1, hardY1, hardX2, hardY2, hardX1, hardY1);
    }

    // The clip becomes (x, y, w, h) translated and cut to the bound; an
    // empty result sits at (emptyX, emptyY). An overflowing or negative
    // size keeps the bound's far edge.
    private void intersect(int x, int y, int w, int h, int bx1, int by1, int bx2, int by2, int emptyX, int emptyY) {
        int x1 = x + transX;
        int y1 = y + transY;
        int x2 = x1 + w;
        int y2 = y1 + h;
        if (x2 > bx2 || x2 < x1) {
            x2 = bx2;
        }
        if (y2 > by2 || y2 < y1) {
            y2 = by2;
        }
        if (x1 < bx1) {
            x1 = bx1;
        }
        if (y1 < by1) {
            y1 = by1;
        }
        if (w <= 0 || h <= 0 || x1 >= x2 || y1 >= y2) {
            clipX1 = emptyX;
            clipY1 = emptyY;
            clipX2 = emptyX;
            clipY2 = emptyY;
        } else {
            clipX1 = x1;
            clipY1 = y1;
            clipX2 = x2;
            clipY2 = y2;
        }
    }

    public native void drawLine(int x1, int y1, int x2, int y2);

    public native void fillRect(int x, int y, int width, int height);

    public native void drawRect(int x, int y, int width, int height);

    public native void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);

    public native void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);

    public native void fillArc(int x, int y, int width, int height, int startAngle, int arcAngle);

    public native void drawArc(int x, int y, int width, int height, int startAngle, int arcAngle);

    public native void drawString(String str, int x, int y, int anchor);

    public native void drawSubstring(String str, int offset, int len, int x, int y, int anchor);

    public native void drawChar(char character, int x, int y, int anchor);

    public native void drawChars(char[] data, int offset, int length, int x, int y, int anchor);

    public native void drawImage(Image img, int x, int y, int anchor);

    public native void drawRegion(Image src, int xSrc, int ySrc, int width, int height, int transform, int xDest,
            int yDest, int anchor);

    public native void copyArea(int xSrc, int ySrc, int width, int height, int xDest, int yDest, int anchor);

    public native void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3);

    public native void drawRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width, int height,
            boolean processAlpha);

    public native int getDisplayColor(int color);

    void resize(int w, int h) {
        destination = null;
        width = w & 0x7FFF;
        height = h & 0x7FFF;
        reset(0, 0, w, h);
    }

    void setDestination(Image image) {
        destination = image;
    }

    void reset(int x1, int y1, int x2, int y2) {
        reset();
        setClip(x1, y1, x2 - x1, y2 - y1);
    }

    void reset() {
        font = Font.getDefaultFont();
        stroke = SOLID;
        colour = 0xFF000000;
        greyColour = 0xFF000000;
        greyValue = 0;
        deviceColour = setGraphicsColor(0xFF000000, 0, true);
        transX = 0;
        transY = 0;
        synchronized (lock) {
            if (hardClipEnabled) {
                clipX1 = hardX1 = 0;
                clipY1 = hardY1 = 0;
                clipX2 = hardX2 = width;
                clipY2 = hardY2 = height;
            }
        }
    }

    void setHardClip() {
        synchronized (lock) {
            if (hardClipEnabled) {
                hardX1 = clipX1;
                hardY1 = clipY1;
                hardX2 = clipX2;
                hardY2 = clipY2;
            }
        }
    }

    void clearHardClip() {
        synchronized (lock) {
            if (hardClipEnabled) {
                hardX1 = 0;
                hardY1 = 0;
                hardX2 = width;
                hardY2 = height;
            }
        }
    }

    void push_context() {
        if (firstSaved == null) {
            firstSaved = new GraphicsState();
        }
        GraphicsState s;
        if (topSaved == null) {
            s = firstSaved;
        } else {
            s = topSaved.next;
            if (s == null) {
                s = new GraphicsState();
                s.previous = topSaved;
                topSaved.next = s;
            }
        }
        s.transX = transX;
        s.transY = transY;
        s.clipX1 = clipX1;
        s.clipY1 = clipY1;
        s.clipX2 = clipX2;
        s.clipY2 = clipY2;
        s.colour = colour;
        s.greyColour = greyColour;
        s.greyValue = greyValue;
        s.deviceColour = deviceColour;
        s.stroke = stroke;
        s.font = font;
        topSaved = s;
    }

    void pop_context() {
        GraphicsState s = topSaved;
        transX = s.transX;  // NullPointerException when nothing was pushed
        transY = s.transY;
        int x1 = s.clipX1 < hardX1 ? hardX1 : s.clipX1;
        int y1 = s.clipY1 < hardY1 ? hardY1 : s.clipY1;
        int x2 = s.clipX2 > hardX2 ? hardX2 : s.clipX2;
        int y2 = s.clipY2 > hardY2 ? hardY2 : s.clipY2;
        // Clamped edge by edge the rectangle may invert: then it is empty
        // at its corner.
        if (x1 > x2 || y1 > y2) {
            x2 = x1;
            y2 = y1;
        }
        clipX1 = x1;
        clipY1 = y1;
        clipX2 = x2;
        clipY2 = y2;
        colour = s.colour;
        greyColour = s.greyColour;
        greyValue = s.greyValue;
        deviceColour = s.deviceColour;
        stroke = s.stroke;
        font = s.font;
        topSaved = s.previous;
    }

    static native int setGraphicsColor(int argb, int grey, boolean isGrey);
}
