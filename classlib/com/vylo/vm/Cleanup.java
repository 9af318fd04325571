package com.vylo.vm;

// Classes whose objects hold native resources: the collector calls finalize
// once for every unreachable object, and for every remaining one at shutdown.
public interface Cleanup {
    void finalize();
}
