package com.vylo.midp.lcdui;

// The network-activity indicator's hook: the foreground Display's target,
// which is handed the values of each network-activity event.
public final class NetworkIndicator {
    private static NetworkIndicatorTarget target;

    private NetworkIndicator() {
    }

    public static synchronized void setTarget(NetworkIndicatorTarget t) {
        target = t;
    }

    public static synchronized NetworkIndicatorTarget getTarget() {
        return target;
    }

    public static void forward(int a, int b) {
        NetworkIndicatorTarget t = getTarget();
        if (t != null) {
            t.update(a, b);
        }
    }
}
