package com.vylo.nokia;

import com.nokia.mid.sound.Sound;
import com.nokia.mid.sound.SoundListener;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

// Passes a sound's player events on to its SoundListener as sound states.
// A player being replaced or released is muted first, so that its last
// events do not reach the application.
public class NokiaPlayerListener implements PlayerListener {
    private volatile SoundListener soundListener;
    private volatile Sound sound;
    private volatile boolean enabled = true;

    public void setSoundListener(Sound sound, SoundListener listener) {
        this.sound = sound;
        soundListener = listener;
        enabled = true;
    }

    public boolean hasSoundListener() {
        return soundListener != null;
    }

    public void sendEventToListener(int state) {
        SoundListener listener = soundListener;
        if (listener != null) {
            listener.soundStateChanged(sound, state);
        }
    }

    public void rejectSoundListener() {
        enabled = false;
    }

    public void resetSoundListener() {
        enabled = true;
    }

    // The player fires its own constants, so they are matched by identity.
    public void playerUpdate(Player player, String event, Object data) {
        if (!enabled || soundListener == null) {
            return;
        }
        if (event == STARTED) {
            sendEventToListener(Sound.SOUND_PLAYING);
        } else if (event == STOPPED || event == END_OF_MEDIA) {
            sendEventToListener(Sound.SOUND_STOPPED);
        } else if (event == CLOSED) {
            sendEventToListener(Sound.SOUND_UNINITIALIZED);
        }
    }
}
