package com.vylo.media;

// Passes an inner engine's events on as the outer engine's own, so that the
// inner end of media reaches the player.
public final class InnerEngineAdapter implements EngineListener {
    private final NativePlayerEngine outer;

    public InnerEngineAdapter(NativePlayerEngine outer) {
        this.outer = outer;
    }

    public void engineEvent(NativePlayerEngine engine, int kind, Object data) {
        outer.postEvent(kind, data);
    }
}
