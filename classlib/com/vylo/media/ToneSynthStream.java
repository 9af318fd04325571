package com.vylo.media;

import java.io.IOException;

// The PCM of a tone sequence as a byte origin for the WAV parser.
public final class ToneSynthStream implements ByteSource {
    final ToneSequenceSynth synth;
    ToneNote current;

    public ToneSynthStream(ToneSequenceSynth synth) throws IOException {
        this.synth = synth;
        reset();
    }

    public void reset() throws IOException {
        synth.rewind();
        synth.sampleInNote = 0;
    }

    public int blockSize() {
        return 1024;
    }

    public int read(byte[] buffer, int offset, int length) throws IOException {
        if (synth.sampleInNote == 0) {
            do {
                current = synth.nextNote();
                if (current == null) {
                    return -1;
                }
            } while (current.durationMs <= 0);
            synth.startNote(current);
        }
        int samples = current.durationMs * ToneSequenceSynth.SAMPLES_PER_MS;
        int room = Math.min(length, buffer.length - offset) / 2;
        int count = Math.min(room, samples - synth.sampleInNote);
        if (count <= 0) {
            return 0;
        }
        synth.render(current, buffer, offset, count);
        synth.sampleInNote += count;
        if (synth.sampleInNote >= samples) {
            synth.sampleInNote = 0;
        }
        return count * 2;
    }

    // 22 bytes are one millisecond.
    public void seek(int bytePosition) throws IOException {
        int ms = bytePosition / (2 * ToneSequenceSynth.SAMPLES_PER_MS);
        int start = synth.seekTime(ms);
        synth.sampleInNote = 0;
        if (start != ms) {
            current = synth.nextNote();
            if (current != null) {
                synth.startNote(current);
                synth.sampleInNote = (ms - start) * ToneSequenceSynth.SAMPLES_PER_MS;
            }
        }
    }
}
