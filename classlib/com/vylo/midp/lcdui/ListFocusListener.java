package com.vylo.midp.lcdui;

import javax.microedition.lcdui.List;

// Told on the display event thread when the focused element of a List
// changes (-1: none).
public interface ListFocusListener {
    void focusChanged(List l, int index);
}
