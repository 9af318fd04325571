package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.StringItem;

public interface StringItemListener extends ItemListener {
    void setText(StringItem item, String text);

    void setFont(StringItem item, Font font);

    // The shown appearance mode changed: the native item is built anew.
    void appearanceChanged(StringItem item, int shownMode);
}
