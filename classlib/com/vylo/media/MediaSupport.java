package com.vylo.media;

import com.vylo.vm.NativeEvent;
import com.vylo.vm.NativeEventDispatcher;
import com.vylo.vm.NativeEventListener;
import java.util.Hashtable;

// Stand-in for the media support until the player layer lands: engines by
// content type, the handle table and the routing of channel-301 events to
// engines. Channel events of the system queue are only reported.
public final class MediaSupport {
    static final int MEDIA_CHANNEL = 301;

    private static final Hashtable handles = new Hashtable(8);

    static {
        NativeEventDispatcher.getInstance().addListener(MEDIA_CHANNEL, new NativeEventListener() {
            public void event(int channel, int code, Object payload, int unused) {
                routeEvent(code, payload);
            }

            public void request(NativeEvent event) {
            }
        });
    }

    private MediaSupport() {
    }

    public static void dispatchNativeEvent(int channel, int subChannel, int value) {
        System.out.println("MediaSupport.dispatchNativeEvent " + channel + " " + subChannel + " " + value);
    }

    public static void startService() {
        NativeEventDispatcher.getInstance().ensureThread();
        NativePlayerBridge.serviceStart();
    }

    public static void stopService() {
        NativePlayerBridge.serviceStop();
    }

    public static NativePlayerEngine createEngine(String type) {
        NativePlayerEngine engine;
        if ("audio/x-tone-seq".equals(type)) {
            engine = new TonePlayerEngine();
        } else if ("audio/midi".equals(type) || "audio/x-midi".equals(type) || "audio/sp-midi".equals(type)) {
            engine = new MidiPlayerEngine();
        } else if ("audio/x-wav".equals(type)) {
            engine = new WavPlayerEngine();
        } else {
            return null;
        }
        engine.contentType = type;
        return engine;
    }

    public static synchronized void registerHandle(int handle, NativePlayerEngine engine) throws NativeMediaException {
        handles.put(new Integer(handle), engine);
    }

    public static synchronized void unregisterHandle(int handle) {
        handles.remove(new Integer(handle));
    }

    private static void routeEvent(int handle, Object payload) {
        NativePlayerEngine engine;
        synchronized (MediaSupport.class) {
            engine = (NativePlayerEngine) handles.get(new Integer(handle));
        }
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
}
