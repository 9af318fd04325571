package com.vylo.midp.lcdui;

// A timed task of the display event loop, told when its handle cancels it.
public interface CancellableTask extends Runnable {
    void cancelled();
}
