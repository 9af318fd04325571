package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;

public interface ImageItemListener extends ItemListener {
    void setAltText(ImageItem item, String text);

    // The immutable copy the item shows.
    void setImage(ImageItem item, Image copy);

    void appearanceChanged(ImageItem item, int shownMode);
}
