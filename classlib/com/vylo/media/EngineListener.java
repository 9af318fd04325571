package com.vylo.media;

// The receiver of an engine's events (normally its player). Kinds are the
// EVENT_ constants of NativePlayerEngine.
public interface EngineListener {
    void engineEvent(NativePlayerEngine engine, int kind, Object data);
}
