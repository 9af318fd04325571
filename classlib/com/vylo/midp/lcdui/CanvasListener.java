package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Canvas;

// The peer of a Canvas: also told when the application switches full screen.
public interface CanvasListener extends DisplayableListener {
    void setFullScreenMode(Canvas c, boolean mode);
}
