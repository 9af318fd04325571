package com.vylo.media;

// A tone sequence rendered as a triangle wave into 16-bit PCM at 11025
// samples per second (11 samples per millisecond of a note), with a short
// attack and a release over the note's last quarter.
public class ToneSequenceSynth extends ToneSequenceParser {
    public static final int SAMPLE_RATE = 11025;
    public static final int SAMPLES_PER_MS = 11;

    // Triangle periods in 1/2048 samples at 11025 Hz: 22579200 / frequency.
    static final int[] PERIOD = new int[128];

    static {
        for (int key = 0; key < 128; key++) {
            PERIOD[key] = (int) (SAMPLE_RATE * 2048 / NoteTables.frequency(key) + 0.5);
        }
    }

    int sampleInNote;
    boolean rising;
    int phase;
    int step;
    int peak;
    int envelope;
    int releaseStart;
    int attackStep;
    int releaseStep;

    public ToneSequenceSynth() {
    }

    public static int period(int key) {
        return PERIOD[key];
    }

    // Synthesis state at the first sample of a note.
    void startNote(ToneNote note) {
        int samples = note.durationMs * SAMPLES_PER_MS;
        peak = ((note.volume << 24) / 100) * 8;
        releaseStart = samples * 3 / 4;
        attackStep = samples > 0 ? 0x50000 / samples : 0;
        releaseStep = samples > 0 ? 0x20000 / samples : 0;
        envelope = 0;
        step = note.note < 0 ? 0 : (int) (((long) note.volume << 40) / ((long) PERIOD[note.note] * 100));
        rising = true;
        phase = 0;
    }

    // Writes count samples of the note from sampleInNote on, little-endian.
    void render(ToneNote note, byte[] into, int offset, int count) {
        boolean silent = note.note < 0 || note.volume == 0;
        for (int i = 0; i < count; i++) {
            int value = 0;
            if (!silent) {
                value = phase >> 12;
                phase += rising ? step : -step;
                while (phase > peak || phase < -peak) {
                    if (phase > peak) {
                        phase = 2 * peak - phase;
                        rising = false;
                    } else {
                        phase = -2 * peak - phase;
                        rising = true;
                    }
                }
                if (sampleInNote + i < releaseStart) {
                    if (envelope < 0x8000) {
                        value = envelope * value >> 15;
                        envelope = Math.min(envelope + attackStep, 0x8000);
                    }
                } else {
                    value = envelope * value >> 15;
                    envelope = Math.max(envelope - releaseStep, 0);
                }
                value = value > 32767 ? 32767 : value < -32768 ? -32768 : value;
            }
            into[offset++] = (byte) value;
            into[offset++] = (byte) (value >> 8);
        }
    }
}
