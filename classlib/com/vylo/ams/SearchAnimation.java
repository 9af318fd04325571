package com.vylo.ams;

import javax.microedition.lcdui.Gauge;

// The searching form's gauge while the storage cards are scanned: it moves
// by v = 2v + 15 every 150 ms (in int arithmetic, which wraps; the gauge
// keeps its value within its range) and stands full once the list is filled.
final class SearchAnimation extends Thread {
    private final FileInstallScreen screen;
    private final Gauge gauge;

    SearchAnimation(FileInstallScreen screen, Gauge gauge) {
        this.screen = screen;
        this.gauge = gauge;
    }

    public void run() {
        int v = 0;
        while (!screen.scanDone) {
            try {
                Thread.sleep(150);
            } catch (InterruptedException e) {
                // the animation goes on
            }
            gauge.setValue(v);
            v = 2 * v + 15;
        }
        gauge.setValue(100);
        screen.scanDone = false;
    }
}
