package com.vylo.ams;

import java.util.Vector;

import javax.microedition.lcdui.Image;

// The icon providers, asked in the order they were registered. They are
// registered while the AMS starts, before any screen asks: no lock.
public final class IconProviderRegistry {
    private static Vector providers;

    private IconProviderRegistry() {
    }

    public static void register(IconProvider p) {
        if (providers == null) {
            providers = new Vector(10);
        }
        providers.addElement(p);
    }

    // The first provider's icon that is not null; null when none has it.
    public static Image getIcon(String name) {
        Vector all = providers;
        if (all == null) {
            return null;
        }
        for (int i = 0; i < all.size(); i++) {
            Image icon = ((IconProvider) all.elementAt(i)).getIcon(name);
            if (icon != null) {
                return icon;
            }
        }
        return null;
    }
}
