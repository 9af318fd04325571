package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;

// What a Display tells its look-and-feel of its screen and its place.
public interface DisplayListener {
    void setCurrent(Display d, Displayable current);

    void uncovered(Display d);

    void foreground(Display d);

    void background(Display d);

    void rotate(Display d);
}
