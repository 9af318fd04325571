package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Spacer;

public interface SpacerListener extends ItemListener {
    void setMinimumSize(Spacer spacer, int width, int height);
}
