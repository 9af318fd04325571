package com.vylo.nokia;

import com.nokia.mid.ui.DirectGraphics;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

// DirectGraphics over one Graphics context. Flips, rotations, 16-bit pixels
// and ARGB shapes are drawn by natives; this class maps manipulations to
// transforms and the 1-bit grey formats to and from ARGB4444.
public class NokiaGraphicsImpl implements DirectGraphics {
    // The natives read these by their offsets: keep the order.
    private int alpha;
    private Graphics graphics;

    public NokiaGraphicsImpl(Graphics g) {
        graphics = g;
    }

    public static NokiaGraphicsImpl forGraphics(Graphics g) {
        return new NokiaGraphicsImpl(g);
    }

    public void setARGBColor(int argb) {
        alpha = argb >>> 24;
        graphics.setColor(argb);
        setAlpha(this, graphics, alpha);
    }

    public void drawImage(Image img, int x, int y, int anchor, int manipulation) {
        int transform = transformOf(manipulation);
        if ((anchor & 0x72) == 0) {
            anchor |= Graphics.TOP;
        }
        if ((anchor & 0x0D) == 0) {
            anchor |= Graphics.LEFT;
        }
        if (img == null) {
            throw new NullPointerException();
        }
        drawImageNative(this, img, 0, 0, img.getWidth(), img.getHeight(), transform, x, y, anchor);
    }

    public native void drawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor);

    public native void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor);

    public native void drawPolygon(int[] xPoints, int xOffset, int[] yPoints, int yOffset, int nPoints,
            int argbColor);

    public native void fillPolygon(int[] xPoints, int xOffset, int[] yPoints, int yOffset, int nPoints,
            int argbColor);

    public void drawPixels(int[] pixels, boolean transparency, int offset, int scanlength, int x, int y, int width,
            int height, int manipulation, int format) {
        int nativeFormat = getNativePixelFormat();
        if (nativeFormat != TYPE_INT_888_RGB && nativeFormat != TYPE_INT_8888_ARGB) {
            throw new IllegalArgumentException("The native pixel format is not int-based format!");
        }
    }

    public void drawPixels(byte[] pixels, byte[] transparencyMask, int offset, int scanlength, int x, int y,
            int width, int height, int manipulation, int format) {
        checkBits(pixels, transparencyMask, offset, scanlength, width, height, format, false);
        boolean masked = transparencyMask != null;
        short[] argb = new short[width * height];
        int i = 0;
        for (int r = 0; r < height; r++) {
            for (int c = 0; c < width; c++) {
                long bit = bitPosition(format, offset, scanlength, width, c, r);
                boolean black = bitSet(pixels, bit, format);
                int a = masked && bitSet(transparencyMask, bit, format) ? 0xF000 : 0;
                argb[i++] = (short) (a | (black ? 0 : 0x0FFF));
            }
        }
        drawPixels(argb, masked, 0, width, x, y, width, height, manipulation, TYPE_USHORT_4444_ARGB);
    }

    public native void drawPixels(short[] pixels, boolean transparency, int offset, int scanlength, int x, int y,
            int width, int height, int manipulation, int format);

    public native void getPixels(int[] pixels, int offset, int scanlength, int x, int y, int width, int height,
            int format);

    public void getPixels(byte[] pixels, byte[] transparencyMask, int offset, int scanlength, int x, int y,
            int width, int height, int format) {
        checkBits(pixels, transparencyMask, offset, scanlength, width, height, format, x < 0 || y < 0);
        short[] argb = new short[width * height];
        getPixels(argb, 0, width, x, y, width, height, TYPE_USHORT_4444_ARGB);
        int i = 0;
        for (int r = 0; r < height; r++) {
            for (int c = 0; c < width; c++) {
                long bit = bitPosition(format, offset, scanlength, width, c, r);
                int v = argb[i++];
                setBit(pixels, bit, format, (v & 0x0FFF) == 0);
                if (transparencyMask != null) {
                    setBit(transparencyMask, bit, format, (v & 0xF000) != 0);
                }
            }
        }
    }

    public native void getPixels(short[] pixels, int offset, int scanlength, int x, int y, int width, int height,
            int format);

    public native int getNativePixelFormat();

    public int getAlphaComponent() {
        return alpha;
    }

    // Nokia rotations turn counter-clockwise, the MIDP transforms clockwise.
    static int transformOf(int manipulation) {
        if ((manipulation & ~0x7FFF) != 0) {
            throw new IllegalArgumentException();
        }
        int transform;
        switch (manipulation & 0x1FFF) {
            case 0:
                transform = 0;
                break;
            case ROTATE_90:
                transform = 6;
                break;
            case ROTATE_180:
                transform = 3;
                break;
            case ROTATE_270:
                transform = 5;
                break;
            default:
                throw new IllegalArgumentException();
        }
        boolean h = (manipulation & FLIP_HORIZONTAL) != 0;
        boolean v = (manipulation & FLIP_VERTICAL) != 0;
        boolean turned = transform == 5 || transform == 6;
        if (h && v) {
            transform ^= 3;
        } else if (h) {
            transform ^= turned ? 1 : 2;
        } else if (v) {
            transform ^= turned ? 2 : 1;
        }
        return transform;
    }

    private static void checkBits(byte[] pixels, byte[] mask, int offset, int scanlength, int width, int height,
            int format, boolean badPlace) {
        if (pixels == null) {
            throw new NullPointerException();
        }
        if (offset < 0 || scanlength < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
        long end = offset + (long) height * scanlength;
        if (end > 8L * pixels.length) {
            throw new ArrayIndexOutOfBoundsException();
        }
        if (format != TYPE_BYTE_1_GRAY && format != TYPE_BYTE_1_GRAY_VERTICAL) {
            throw new IllegalArgumentException();
        }
        if (width < 0 || height < 0 || badPlace || scanlength < width) {
            throw new IllegalArgumentException();
        }
        if (mask != null && end > 8L * mask.length) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    // Rows of scanlength bits; or bands of 8 rows, a byte per column, each
    // band scanlength bytes long.
    private static long bitPosition(int format, int offset, int scanlength, int width, int c, int r) {
        if (format == TYPE_BYTE_1_GRAY) {
            return offset + (long) r * scanlength + c;
        }
        return offset + (long) (r >> 3) * scanlength * 8 + c * 8L + (r & 7);
    }

    // Most significant bit first in rows; least significant on top in bands.
    private static int bitMask(long bit, int format) {
        int b = (int) bit & 7;
        return format == TYPE_BYTE_1_GRAY ? 0x80 >> b : 1 << b;
    }

    private static boolean bitSet(byte[] bits, long bit, int format) {
        return (bits[(int) (bit >> 3)] & bitMask(bit, format)) != 0;
    }

    private static void setBit(byte[] bits, long bit, int format, boolean set) {
        int m = bitMask(bit, format);
        if (set) {
            bits[(int) (bit >> 3)] |= m;
        } else {
            bits[(int) (bit >> 3)] &= ~m;
        }
    }

    static native void setAlpha(NokiaGraphicsImpl self, Graphics graphics, int alpha);

    static native void drawImageNative(NokiaGraphicsImpl self, Image image, int xs, int ys, int w, int h,
            int transform, int x, int y, int anchor);
}
