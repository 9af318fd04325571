package com.nokia.mid.ui;

import com.vylo.nokia.NokiaGraphicsImpl;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

// DirectGraphics views of Graphics contexts, and mutable images made from
// encoded data or a fill colour.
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
        Image image = Image.createImage(width, height);
        Graphics g = image.getGraphics();
        g.setColor(argb);
        g.fillRect(0, 0, width, height);
        return image;
    }
}
