package com.vylo.nokia;

// One note of a ringing tone: a MIDI key (-1 for a pause) and how long it
// lasts.
public class RingingToneNote {
    private byte key;
    private int durationMs;

    public RingingToneNote(byte key, int durationMs) {
        this.key = key;
        this.durationMs = durationMs;
    }

    public byte getKey() {
        return key;
    }

    public void setKey(byte key) {
        this.key = key;
    }

    public int getDurationMs() {
        return durationMs;
    }

    public void setDurationMs(int durationMs) {
        this.durationMs = durationMs;
    }
}
