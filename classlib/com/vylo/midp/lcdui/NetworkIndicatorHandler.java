package com.vylo.midp.lcdui;

import com.vylo.vm.NativeEvent;
import com.vylo.vm.NativeEventDispatcher;
import com.vylo.vm.NativeEventListener;

// The receiver of network-activity events on channel 1501, registered
// while a suite runs; it hands the two values to the indicator's target.
public final class NetworkIndicatorHandler implements NativeEventListener {
    public static final int CHANNEL = 1501;

    public void register() {
        NativeEventDispatcher.getInstance().addListener(CHANNEL, this);
    }

    public void unregister() {
        NativeEventDispatcher.getInstance().removeListener(CHANNEL);
    }

    // The payload: two int arrays, whose first elements are the values.
    public void event(int channel, int code, Object payload, int unused) {
        Object[] arrays = (Object[]) payload;
        NetworkIndicator.forward(((int[]) arrays[0])[0], ((int[]) arrays[1])[0]);
    }

    public void request(NativeEvent event) {
    }
}
