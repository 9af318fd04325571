package com.vylo.media;

// The listener of a single tone's engine: once the tone ended, the engine
// and its data go away.
public final class ToneEndListener implements EngineListener {
    public void engineEvent(NativePlayerEngine engine, int kind, Object data) {
        if (kind != NativePlayerEngine.EVENT_END_OF_MEDIA) {
            return;
        }
        try {
            engine.unrealize();
        } catch (NativeMediaException e) {
            // The tone is over either way.
        }
        engine.releaseData();
    }
}
