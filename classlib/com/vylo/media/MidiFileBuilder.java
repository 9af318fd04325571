package com.vylo.media;

// Writes a Standard MIDI File in memory: channel 0, one track or several,
// 500 ticks per quarter note at the default tempo of 500 ms per quarter,
// so one tick is one millisecond.
public final class MidiFileBuilder {
    private static final byte[] HEADER = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, (byte) 0xF4};
    private static final byte[] TRACK_HEADER = {'M', 'T', 'r', 'k', 0, 0, 0, 0};
    private static final byte[] END_OF_TRACK = {0, (byte) 0xFF, 0x2F, 0};
    static final int[] noteFrequency = new int[128];

    static {
        for (int key = 0; key < 128; key++) {
            noteFrequency[key] = (int) NoteTables.frequency(key);
        }
    }

    int trackCount;
    byte[][] tracks;
    int[] trackLength;
    int[] pendingDelta;

    public MidiFileBuilder(int trackCount) {
        if (trackCount < 1) {
            return;
        }
        this.trackCount = trackCount;
        tracks = new byte[trackCount][];
        trackLength = new int[trackCount];
        pendingDelta = new int[trackCount];
        for (int i = 0; i < trackCount; i++) {
            tracks[i] = new byte[32];
            System.arraycopy(TRACK_HEADER, 0, tracks[i], 0, TRACK_HEADER.length);
            trackLength[i] = TRACK_HEADER.length;
        }
    }

    private boolean validTrack(int track) {
        return track >= 0 && track < trackCount;
    }

    private static boolean byteValue(int value) {
        return value >= 0 && value <= 127;
    }

    private void room(int track, int bytes) {
        if (trackLength[track] + bytes >= tracks[track].length) {
            byte[] larger = new byte[tracks[track].length * 2];
            System.arraycopy(tracks[track], 0, larger, 0, trackLength[track]);
            tracks[track] = larger;
        }
    }

    private void put(int track, int b) {
        tracks[track][trackLength[track]++] = (byte) b;
    }

    // The pending delta as a variable-length quantity (one 0 byte for none).
    private void writeDelta(int track) {
        int delta = pendingDelta[track];
        pendingDelta[track] = 0;
        if (delta <= 0) {
            put(track, 0);
            return;
        }
        if (delta > 0x0FFFFFFF) {
            delta = 0x0FFFFFFF;
        }
        boolean started = false;
        for (int shift = 21; shift > 0; shift -= 7) {
            int group = delta >> shift & 0x7F;
            if (group != 0 || started) {
                put(track, group | 0x80);
                started = true;
            }
        }
        put(track, delta & 0x7F);
    }

    // Key -1 is a rest.
    public void noteEvent(int track, int key, int velocity, int durationMs) {
        if (!validTrack(track) || key > 127 || !byteValue(velocity) || durationMs < 1) {
            return;
        }
        int ticks = (int) ((long) durationMs * 500 / 500);
        if (key == -1) {
            pendingDelta[track] += ticks;
            if (pendingDelta[track] < 0) {
                pendingDelta[track] = Integer.MAX_VALUE;
            }
            return;
        }
        if (key < 0) {
            return;
        }
        room(track, 14);
        writeDelta(track);
        put(track, 0x90);
        put(track, key);
        put(track, velocity);
        pendingDelta[track] = ticks;
        writeDelta(track);
        put(track, 0x80);
        put(track, key);
        put(track, velocity);
    }

    public void controlChange(int track, int controller, int value) {
        if (!validTrack(track) || !byteValue(controller) || !byteValue(value)) {
            return;
        }
        room(track, 7);
        writeDelta(track);
        put(track, 0xB0);
        put(track, controller);
        put(track, value);
    }

    public void programChange(int track, int program) {
        if (!validTrack(track) || !byteValue(program)) {
            return;
        }
        room(track, 6);
        writeDelta(track);
        put(track, 0xC0);
        put(track, program);
    }

    // The key whose table frequency is nearest; a tie goes to the upper key.
    public static int frequencyToNote(int hz) {
        if (hz <= noteFrequency[0]) {
            return 0;
        }
        if (hz >= noteFrequency[127]) {
            return 127;
        }
        int upper = 1;
        while (noteFrequency[upper] < hz) {
            upper++;
        }
        if (noteFrequency[upper] == hz) {
            return upper;
        }
        return hz - noteFrequency[upper - 1] < noteFrequency[upper] - hz ? upper - 1 : upper;
    }

    public byte[] toByteArray() {
        if (trackCount < 1) {
            return null;
        }
        int size = HEADER.length;
        for (int i = 0; i < trackCount; i++) {
            size += trackLength[i] + END_OF_TRACK.length;
        }
        byte[] file = new byte[size];
        System.arraycopy(HEADER, 0, file, 0, HEADER.length);
        if (trackCount > 1) {
            file[9] = 1;
            file[10] = (byte) (trackCount >> 8);
            file[11] = (byte) trackCount;
        }
        int at = HEADER.length;
        for (int i = 0; i < trackCount; i++) {
            int used = trackLength[i];
            System.arraycopy(tracks[i], 0, file, at, used);
            int trackBytes = used - TRACK_HEADER.length + END_OF_TRACK.length;
            file[at + 4] = (byte) (trackBytes >> 24);
            file[at + 5] = (byte) (trackBytes >> 16);
            file[at + 6] = (byte) (trackBytes >> 8);
            file[at + 7] = (byte) trackBytes;
            at += used;
            System.arraycopy(END_OF_TRACK, 0, file, at, END_OF_TRACK.length);
            at += END_OF_TRACK.length;
        }
        return file;
    }
}
