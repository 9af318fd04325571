package com.vylo.ams;

import javax.microedition.lcdui.Image;

// Stand-in until the icon providers arrive: no icon has a picture yet.
final class IconProviderRegistry {
    private IconProviderRegistry() {
    }

    static Image getIcon(String name) {
        return null;
    }
}
