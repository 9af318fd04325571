package com.vylo.media;

import javax.microedition.media.Player;
import javax.microedition.media.control.StopTimeControl;

// Arms the player's stop-time watcher. No player lock is taken here: the
// watcher's thread holds the watcher's lock when it stops the player.
public class StopTimeControlImpl implements StopTimeControl {
    final CoreBasicPlayer player;

    StopTimeControlImpl(CoreBasicPlayer player) {
        this.player = player;
    }

    public void setStopTime(long stopTime) {
        StopTimeWatcher watcher = player.stopTimeWatcher;
        if (stopTime == RESET) {
            if (watcher != null) {
                watcher.cancel();
                player.stopTimeWatcher = null;
            }
            return;
        }
        if (watcher != null) {
            if (player.state == Player.STARTED) {
                throw new IllegalStateException();
            }
            watcher.arm(stopTime);
            return;
        }
        watcher = new StopTimeWatcher(player);
        player.stopTimeWatcher = watcher;
        watcher.arm(stopTime);
    }

    public long getStopTime() {
        StopTimeWatcher watcher = player.stopTimeWatcher;
        return watcher == null ? RESET : watcher.stopTime;
    }
}
