package com.vylo.media;

// Frequencies of the 128 MIDI keys: 8.176 Hz times 2^(key/12).
final class NoteTables {
    private static final double SEMITONE = 1.0594630943592953; // 2^(1/12)

    private NoteTables() {
    }

    static double frequency(int key) {
        double f = 8.176;
        for (int i = key % 12; i > 0; i--) {
            f *= SEMITONE;
        }
        return f * (1 << key / 12);
    }
}
