package com.nokia.mid.ui;

import com.vylo.nokia.NokiaGraphicsImpl;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.UiAccess;

// DirectGraphics views of Graphics contexts, and mutable images made from
// encoded data or an ARGB fill colour (transparent ones too).
public class DirectUtils {
    public DirectUtils() {
    }

    public static DirectGraphics getDirectGraphics(Graphics g) {
        return g == null ? null : NokiaGraphicsImpl.forGraphics(g);
    }

    public static Image createImage(byte[] data, int offset, int length) {
        Image decoded = Image.createImage(data, offset, length);
        Image image = Image.createImage(decoded.getWidth(), decoded.getHeight());
        image.getGraphics().drawImage(decoded, 0, 0, Graphics.TOP | Graphics.LEFT);
        return image;
    }

    public static Image createImage(int width, int height, int argb) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException();
        }
        return UiAccess.createArgbImage(width, height, argb);
    }
}
