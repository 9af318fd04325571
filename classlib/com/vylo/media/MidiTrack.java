package com.vylo.media;

// One track of a Standard MIDI File held in memory while its events are
// walked.
final class MidiTrack {
    static final int BEFORE_FIRST = -2;
    static final int ENDED = -1;
    static final int AFTER_TEMPO = -3;
    static final int AFTER_TIME_SIGNATURE = -4;

    int time;          // ticks so far
    int status;        // last status byte, or one of the values above
    int length;
    int number;        // from 1
    byte[] data;
    int position;
    MidiFileParser parser;

    MidiTrack(MidiFileParser parser, int number, byte[] data) {
        this.parser = parser;
        this.number = number;
        this.data = data;
        length = data.length;
        status = BEFORE_FIRST;
    }

    boolean finished() {
        return status == ENDED || length - position < 2;
    }
}
