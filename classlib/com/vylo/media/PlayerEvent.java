package com.vylo.media;

import com.vylo.midp.MIDletMap;

// One player event waiting for delivery to one listener.
final class PlayerEvent {
    final PlayerEventQueue queue;
    final Object source;
    final javax.microedition.media.PlayerListener listener;
    final String event;
    final Object data;
    // The application context the listener runs in: the player creator's.
    final MIDletMap owner;

    PlayerEvent(PlayerEventQueue queue, Object source, javax.microedition.media.PlayerListener listener, String event,
            Object data, MIDletMap owner) {
        this.queue = queue;
        this.source = source;
        this.listener = listener;
        this.event = event;
        this.data = data;
        this.owner = owner;
    }
}
