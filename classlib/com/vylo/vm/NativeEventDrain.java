package com.vylo.vm;

// Where the host's drain of the native event rings hands each record, on the
// VM thread between scheduler runs. Nothing may escape from it.
public interface NativeEventDrain {
    void dispatchFromNative(int channel, int code, Object payload);
}
