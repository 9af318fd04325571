package com.vylo.ams;

import javax.microedition.lcdui.Image;

// The icons that ship inside the executable, by file name.
final class BuiltInIconProvider extends IconProvider {
    public Image getIcon(String name) {
        byte[] png = name == null ? null : iconBytes(name);
        return png == null ? null : Image.createImage(png, 0, png.length);
    }

    // A copy of the PNG of that name, or null when there is none.
    private static native byte[] iconBytes(String name);
}
