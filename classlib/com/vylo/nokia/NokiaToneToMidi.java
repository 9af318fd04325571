package com.vylo.nokia;

import com.vylo.media.MidiFileBuilder;
import java.util.Vector;

// Turns a Smart Messaging ringing tone (a bit stream, most significant bit
// first) into a one-track MIDI file. Only what sounds is kept: notes,
// pauses, octave, tempo and whether the volume is zero; pattern loops are
// played once. A stream cut short reads as zeros past its end, which ends
// the pattern and then the parse at the next length or type field.
public class NokiaToneToMidi {
    static final String NO_NOTE = "The Nokia Ringing Tone data is illegal, There is no note in it for playing";

    private static final int COMMAND_CANCEL = 0x05;
    private static final int COMMAND_UNICODE = 0x22;
    private static final int COMMAND_PROGRAMMING = 0x25;
    private static final int COMMAND_SOUND = 0x1D;
    private static final int SONG_BASIC = 1;
    private static final int SONG_TEMPORARY = 2;
    private static final int INSTRUCTION_NOTE = 1;
    private static final int INSTRUCTION_SCALE = 2;
    private static final int INSTRUCTION_STYLE = 3;
    private static final int INSTRUCTION_TEMPO = 4;
    private static final int INSTRUCTION_VOLUME = 5;
    private static final int VELOCITY = 64;

    // 60000 / beats per minute, by tempo index.
    static final int[] BEAT_MS = {
        2400, 2142, 1935, 1714, 1500, 1333, 1200, 1071, 952, 857, 750, 666, 600, 535, 480, 428,
        375, 333, 300, 266, 240, 210, 187, 169, 150, 133, 120, 106, 94, 83, 75, 66};
    // Length by duration index in 32nds of a whole note (8 to a beat).
    static final int[] UNITS = {32, 16, 8, 4, 2, 1, 0, 0};
    private static final int[] MASK = {0, 1, 3, 7, 15, 31, 63, 127, 255};

    int defaultBeatMs = BEAT_MS[8];
    byte[] data;
    int length;
    int byteIndex;
    byte bitIndex;
    Vector notes;

    public byte[] convertToMidi(byte[] tone) {
        data = tone;
        length = tone == null ? 0 : tone.length;
        byteIndex = 0;
        bitIndex = 0;
        notes = null;
        if (length > 0) {
            parse();
        }
        data = null;
        if (notes == null) {
            throw new IllegalArgumentException(NO_NOTE);
        }
        MidiFileBuilder builder = new MidiFileBuilder(1);
        for (int i = 0; i < notes.size(); i++) {
            RingingToneNote note = (RingingToneNote) notes.elementAt(i);
            builder.noteEvent(0, note.getKey(), VELOCITY, note.getDurationMs());
        }
        notes = null;
        return builder.toByteArray();
    }

    // ---- the stream's structure

    private void parse() {
        while (true) {
            align();
            int commands = readBits(8);
            if (commands <= 0) {
                return;
            }
            for (; commands > 0; commands--) {
                align();
                if (!command(readBits(7))) {
                    return;
                }
            }
        }
    }

    // False when the command ends the data.
    private boolean command(int command) {
        switch (command) {
        case COMMAND_PROGRAMMING:
        case COMMAND_UNICODE:
            return true;
        case COMMAND_CANCEL:
            readBits(7);
            return true;
        case COMMAND_SOUND:
            return song();
        default:
            return false;
        }
    }

    private boolean song() {
        int songType = readBits(3);
        if (songType == SONG_BASIC) {
            for (int title = readBits(4); title > 0; title--) {
                readBits(8);
            }
        } else if (songType != SONG_TEMPORARY) {
            return false;
        }
        for (int patterns = readBits(8); patterns > 0; patterns--) {
            pattern();
        }
        return true;
    }

    private void pattern() {
        int beatMs = defaultBeatMs;
        int octave = 1;
        int volume = 7;
        readBits(3);  // header id
        readBits(2);  // pattern id
        readBits(4);  // loop value: patterns play once
        readBits(8);  // pattern specifier
        while (true) {
            switch (peekBits(3)) {
            case INSTRUCTION_NOTE: {
                readBits(3);
                int value = readBits(4);
                int units = UNITS[readBits(3)];
                readBits(2);  // duration specifier
                if (volume != 0) {
                    int key = value >= 1 && value <= 12 ? 12 * octave + 59 + value : -1;
                    addNote(key, units * beatMs / 8);
                }
                break;
            }
            case INSTRUCTION_SCALE:
                readBits(3);
                octave = readBits(2);
                break;
            case INSTRUCTION_STYLE:
                readBits(3);
                readBits(2);
                break;
            case INSTRUCTION_TEMPO:
                readBits(3);
                beatMs = BEAT_MS[readBits(5)];
                break;
            case INSTRUCTION_VOLUME:
                readBits(3);
                volume = readBits(4);
                break;
            default:
                return;
            }
        }
    }

    private void addNote(int key, int durationMs) {
        if (notes == null) {
            notes = new Vector();
        }
        notes.addElement(new RingingToneNote((byte) key, durationMs));
    }

    // ---- bits

    int readBits(int n) {
        return bits(n, true);
    }

    int peekBits(int n) {
        return bits(n, false);
    }

    // Bytes past the end read as zeros.
    private int byteAt(int index) {
        return index < length ? data[index] & 0xFF : 0;
    }

    private int bits(int n, boolean consume) {
        int value;
        int nextByte = byteIndex;
        if (n < 8 - bitIndex) {
            value = byteAt(byteIndex) >> (8 - bitIndex - n) & MASK[n];
        } else {
            nextByte = byteIndex + 1;
            if (nextByte >= length) {
                value = 0;
            } else {
                int fromNext = n - 8 + bitIndex;
                value = (byteAt(byteIndex) & MASK[8 - bitIndex]) << fromNext
                        | byteAt(nextByte) >> (16 - n - bitIndex) & MASK[fromNext];
            }
        }
        if (consume) {
            byteIndex = nextByte;
            bitIndex = (byte) ((bitIndex + n) & 7);
        }
        return value;
    }

    private void align() {
        if (bitIndex != 0) {
            bitIndex = 0;
            if (byteIndex < length - 1) {
                byteIndex++;
            }
        }
    }
}
