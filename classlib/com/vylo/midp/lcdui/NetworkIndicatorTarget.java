package com.vylo.midp.lcdui;

// A Display's receiver of network activity; this device shows none.
public final class NetworkIndicatorTarget {
    private final Object display;
    int updates;  // what the indicator was told, for the tests of its route

    public NetworkIndicatorTarget(Object display) {
        this.display = display;
    }

    public void update(int a, int b) {
        if (display != null) {
            updates++;
        }
    }

    public int updateCount() {
        return updates;
    }
}
