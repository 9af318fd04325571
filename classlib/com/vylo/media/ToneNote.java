package com.vylo.media;

// One note of a tone sequence as the walker yields it; note -1 is a rest.
public final class ToneNote {
    public final int note;
    public final int durationMs;
    public final int volume;

    public ToneNote(int note, int durationMs, int volume) {
        this.note = note;
        this.durationMs = durationMs;
        this.volume = volume;
    }
}
