package com.vylo.media;

// An engine that has an inner engine of another content type do the work.
public abstract class DelegatingPlayerEngine extends NativePlayerEngine {
    final NativePlayerEngine inner;

    protected DelegatingPlayerEngine(String innerType) {
        inner = MediaSupport.createEngine(innerType);
        flags = inner.flags;
    }

    public NativePlayerEngine getInner() {
        return inner;
    }
}
