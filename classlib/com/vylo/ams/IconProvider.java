package com.vylo.ams;

import javax.microedition.lcdui.Image;

// A source of the AMS screens' built-in icons, asked by icon name.
public abstract class IconProvider {
    // The icon of that name, or null when this provider has none.
    public abstract Image getIcon(String name);
}
