package com.vylo.media;

import javax.microedition.media.TimeBase;

// The platform clock in microseconds: the time base of the system and of
// every player.
public final class SystemTimeBase implements TimeBase {
    public long getTime() {
        return System.currentTimeMillis() * 1000;
    }
}
