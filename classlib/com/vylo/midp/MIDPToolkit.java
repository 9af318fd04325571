package com.vylo.midp;

import com.vylo.media.MediaSupport;
import com.vylo.vm.SystemEventQueue;

// The user-interface toolkit: the owner of the system event queue whose
// codes reach the display event loop.
public abstract class MIDPToolkit {
    private static MIDPToolkit instance;

    protected MIDPToolkit() {
        SystemEventQueue.startOwner(this);
        instance = this;
    }

    public static MIDPToolkit getToolkit() {
        return instance;
    }

    // The end of a suite: its native players go with it.
    public void shutdown() {
        MediaSupport.stopService();
        SystemEventQueue.stopOwner(this);
    }
}
