package com.vylo.midp.lcdui;

// Something scheduled that can be called off.
public interface Cancellable {
    void cancel();
}
