package com.vylo.media;

import javax.microedition.media.PlayerListener;
import javax.microedition.media.control.VolumeControl;

// The level and the mute flag are kept in the player, so the engine's own
// volume (0 while muted) never hides the level the application set.
public class VolumeControlImpl implements VolumeControl {
    final CoreBasicPlayer player;
    final NativePlayerEngine engine;

    VolumeControlImpl(CoreBasicPlayer player) {
        this.player = player;
        this.engine = player.engine;
    }

    public int getLevel() {
        synchronized (player) {
            if (!player.muted && player.volumeLevel != -1) {
                try {
                    player.volumeLevel = engine.getVolume();
                } catch (NativeMediaException e) {
                    // The remembered level stands.
                }
            }
            return player.volumeLevel;
        }
    }

    public boolean isMuted() {
        return player.muted;
    }

    public int setLevel(int level) {
        level = level < 0 ? 0 : level > 100 ? 100 : level;
        synchronized (player) {
            if (level != player.volumeLevel) {
                int v;
                try {
                    v = engine.setVolume(level);
                } catch (NativeMediaException e) {
                    v = level;
                }
                if (player.muted) {
                    engineVolume(0);
                }
                if (v != player.volumeLevel) {
                    player.volumeLevel = v;
                    player.fireEvent(PlayerListener.VOLUME_CHANGED, this);
                }
            }
            return player.volumeLevel;
        }
    }

    public void setMute(boolean mute) {
        synchronized (player) {
            if (mute == player.muted) {
                return;
            }
            // Before the first prefetch the level is unknown: the engine's default is full.
            engineVolume(mute ? 0 : player.volumeLevel == -1 ? 100 : player.volumeLevel);
            player.fireEvent(PlayerListener.VOLUME_CHANGED, this);
            player.muted = mute;
        }
    }

    private void engineVolume(int v) {
        try {
            engine.setVolume(v);
        } catch (NativeMediaException e) {
            // The native player keeps its volume.
        }
    }
}
