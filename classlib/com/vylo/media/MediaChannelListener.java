package com.vylo.media;

import com.vylo.vm.NativeEvent;
import com.vylo.vm.NativeEventListener;

// Routes the events of native players (channel 301) to their engines: the
// event code is the player's handle.
final class MediaChannelListener implements NativeEventListener {
    public void event(int channel, int code, Object payload, int unused) {
        NativePlayerEngine engine = MediaSupport.engineOfHandle(code);
        if (engine == null) {
            return;
        }
        if (payload instanceof int[] && ((int[]) payload).length >= 2) {
            int[] pair = (int[]) payload;
            engine.onNativeEvent(pair[0], pair[1]);
        } else if (payload instanceof Object[]) {
            engine.postEvent(NativePlayerEngine.EVENT_CUSTOM, payload);
        }
    }

    public void request(NativeEvent event) {
    }
}
