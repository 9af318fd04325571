package com.vylo.media;

// An engine with a playback rate in milli-percent, within the native limits.
public class RatePlayerEngine extends GenericPlayerEngine {
    static final int QUERY_MAX_RATE = 202;
    static final int QUERY_MIN_RATE = 203;

    int rate;
    int maxRate;
    int minRate;

    public RatePlayerEngine(int code) {
        super(code);
        maxRate = bridge.query(QUERY_MAX_RATE);
        minRate = bridge.query(QUERY_MIN_RATE);
        rate = 100000;
    }

    protected void nativePrefetch() throws NativeMediaException {
        super.nativePrefetch();
        rate = command(102, rate, 0, 0, true);
    }

    public int setRate(int r) {
        r = clamp(r, minRate, maxRate);
        if (state < 3) {
            rate = r;
        } else {
            try {
                rate = command(102, r, 0, 0, true);
            } catch (NativeMediaException e) {
                // The native player keeps its rate.
            }
        }
        return rate;
    }

    public int getRate() {
        if (state >= 3) {
            try {
                rate = command(103, 0, 0, 0, true);
            } catch (NativeMediaException e) {
                // The last known rate stands.
            }
        }
        return rate;
    }

    public int getMaxRate() {
        return maxRate;
    }

    public int getMinRate() {
        return minRate;
    }

    static int clamp(int value, int low, int high) {
        return value < low ? low : value > high ? high : value;
    }
}
