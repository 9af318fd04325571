package com.vylo.media;

import javax.microedition.media.control.RateControl;

// The playback rate in milli-percent, as the engine clamps it.
public class RateControlImpl implements RateControl {
    final CoreBasicPlayer player;
    final RatePlayerEngine rateEngine;

    RateControlImpl(CoreBasicPlayer player) {
        this.player = player;
        this.rateEngine = (RatePlayerEngine) player.engine;
    }

    public int setRate(int millirate) {
        return rateEngine.setRate(millirate);
    }

    public int getRate() {
        return rateEngine.getRate();
    }

    public int getMaxRate() {
        return rateEngine.getMaxRate();
    }

    public int getMinRate() {
        return rateEngine.getMinRate();
    }
}
