package com.vylo.media;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Stack;

// Tone sequences ("audio/x-tone-seq"): pairs of signed bytes after a
// VERSION 1 header with optional TEMPO and RESOLUTION. parse checks the
// whole sequence and computes its duration; nextNote walks it note by
// note, with block plays and repeats resolved.
public class ToneSequenceParser extends MediaParser {
    public static final String CONTENT_TYPE = "audio/x-tone-seq";
    public static final byte VERSION = -2;
    public static final byte TEMPO = -3;
    public static final byte RESOLUTION = -4;
    public static final byte BLOCK_START = -5;
    public static final byte BLOCK_END = -6;
    public static final byte PLAY_BLOCK = -7;
    public static final byte SET_VOLUME = -8;
    public static final byte REPEAT = -9;
    public static final byte SILENCE = -1;
    static final int DEFAULT_VOLUME = 80;
    // Units per minute at the default tempo (120) and resolution (64).
    static final int DEFAULT_UNITS_PER_MINUTE = 64 * 120;
    // A whole note of `resolution` units lasts 4 beats: 240000 ms / tempo.
    static final long MS_PER_MINUTE_OF_WHOLES = 240000;

    public int volume;
    public int bodyStart;
    public int duration;
    Stack playStack;
    Hashtable blocks;
    int noteStart;
    public int unitsPerMinute;

    public ToneSequenceParser() {
        duration = -1;
        unitsPerMinute = DEFAULT_UNITS_PER_MINUTE;
    }

    private int left() {
        return length - position;
    }

    private int next() throws IOException {
        return (byte) readByte();
    }

    private int peek() throws IOException {
        int b = (byte) readByte();
        seek(position - 1);
        return b;
    }

    private void truncatedUnless(int needed) {
        if (left() < needed) {
            formatError("sequence truncated");
        }
    }

    private void checkRange(int value, int low, int high, String name) {
        if (value < low || value > high) {
            formatError("invalid " + name + " (" + value + ")");
        }
    }

    private ToneBlock block(int id) {
        return (ToneBlock) blocks.get(new Integer(id));
    }

    private long toMs(long units) {
        return units * MS_PER_MINUTE_OF_WHOLES / unitsPerMinute;
    }

    // A sequence from a stream is read whole first: the walker jumps around.
    private void loadWhole() throws IOException {
        seek(0);
        ByteArrayOutputStream whole = new ByteArrayOutputStream(64);
        byte[] chunk = new byte[256];
        int n;
        while ((n = read(chunk, 0, chunk.length)) > 0) {
            whole.write(chunk, 0, n);
        }
        setData(whole.toByteArray(), contentType);
    }

    public void parse() throws IOException {
        if (data == null) {
            loadWhole();
        }
        duration = 0;
        blocks = new Hashtable(16);
        playStack = new Stack();
        seek(0);
        truncatedUnless(2);
        if (next() != VERSION) {
            formatError("VERSION expected");
        }
        if (next() != 1) {
            formatError("invalid version number");
        }
        truncatedUnless(2);
        int tempo = 120;
        int resolution = 64;
        if (peek() == TEMPO) {
            next();
            int t = next();
            checkRange(t, 5, 127, "tempo modifier");
            tempo = 4 * t;
            truncatedUnless(2);
        }
        if (peek() == RESOLUTION) {
            next();
            int r = next();
            checkRange(r, 1, 127, "resolution unit");
            resolution = r;
            truncatedUnless(2);
        }
        bodyStart = position;
        long total = 0;
        int multiplier = 1;
        ToneBlock open = null;
        int openId = -1;
        // Plays of plays can multiply without end; a duration must fit an int.
        long maxUnits = (long) Integer.MAX_VALUE * resolution * tempo / MS_PER_MINUTE_OF_WHOLES;
        while (left() >= 2) {
            int b = next();
            checkRange(b, -9, 127, "note/command");
            int v;
            switch (b) {
            case REPEAT:
                v = next();
                checkRange(v, 2, 127, "repeat count");
                if (left() < 1) {
                    formatError("sequence end with repeat");
                }
                if (peek() < SILENCE) {
                    formatError("invalid repeat of non-note command");
                }
                multiplier = v;
                break;
            case RESOLUTION:
            case TEMPO:
            case VERSION:
                formatError("invalid command");
                break;
            case BLOCK_START:
                v = next();
                if (open != null) {
                    formatError("invalid nested block definition");
                }
                checkRange(v, 0, 127, "block ID");
                if (block(v) != null) {
                    formatError("invalid block redefinition");
                }
                open = new ToneBlock(position, (int) total);
                openId = v;
                blocks.put(new Integer(v), open);
                break;
            case BLOCK_END:
                v = next();
                if (open == null) {
                    formatError("invalid block end not in block");
                }
                if (v != openId) {
                    formatError("invalid block end of wrong block");
                }
                int startTotal = open.length;
                open.length = (int) (total - startTotal);
                total = startTotal;
                open = null;
                break;
            case PLAY_BLOCK: {
                v = next();
                ToneBlock played = block(v);
                if (played == null || played == open) {
                    formatError("invalid block play request");
                }
                total += played.length;
                break;
            }
            case SET_VOLUME:
                v = next();
                checkRange(v, 0, 100, "volume");
                break;
            default: // a note or SILENCE
                v = next();
                checkRange(v, 1, 127, "duration");
                total += multiplier * v;
                multiplier = 1;
                break;
            }
            if (total > maxUnits) {
                formatError("sequence too long");
            }
        }
        if (open != null) {
            formatError("invalid block definition not ended");
        }
        unitsPerMinute = resolution * tempo;
        duration = (int) toMs(total);
        for (Enumeration e = blocks.elements(); e.hasMoreElements();) {
            ToneBlock blk = (ToneBlock) e.nextElement();
            blk.length = (int) toMs(blk.length);
        }
        rewind();
    }

    public void rewind() throws IOException {
        if (blocks == null) {
            parse();
            return;
        }
        playStack.removeAllElements();
        volume = DEFAULT_VOLUME;
        seek(bodyStart);
        noteStart = bodyStart;
    }

    public ToneNote nextNote() throws IOException {
        int multiplier = 1;
        noteStart = position;
        for (;;) {
            if (left() < 2) {
                return null;
            }
            int b = next();
            int v = next();
            switch (b) {
            case REPEAT:
                multiplier = v;
                break;
            case SET_VOLUME:
                volume = v;
                noteStart = position;
                break;
            case PLAY_BLOCK:
                playStack.push(new Integer(position));
                seek(block(v).start);
                noteStart = position;
                break;
            case BLOCK_END:
                seek(((Integer) playStack.pop()).intValue());
                noteStart = position;
                break;
            case BLOCK_START:
                // A definition is not played where it stands.
                while (left() >= 2 && next() != BLOCK_END) {
                    next();
                }
                if (left() >= 1) {
                    next();
                }
                noteStart = position;
                break;
            default:
                return new ToneNote(b, (int) toMs((long) v * multiplier), volume);
            }
        }
    }

    // Goes to the note that plays at ms and answers its start time.
    public int seekTime(int ms) throws IOException {
        rewind();
        if (ms <= 0) {
            return 0;
        }
        int sum = 0;
        for (;;) {
            ToneNote note = nextNote();
            if (note == null) {
                return sum;
            }
            if (sum + note.durationMs > ms) {
                seek(noteStart);
                return sum;
            }
            sum += note.durationMs;
        }
    }

    public void makeSingleNote(int note, int durationMs) throws IOException {
        long units = ((long) unitsPerMinute * durationMs + 239999) / 240000;
        byte[] sequence;
        if (units < 128) {
            sequence = new byte[] {VERSION, 1, (byte) note, (byte) units};
        } else {
            long m = units / 128 + 1;
            sequence = new byte[] {VERSION, 1, REPEAT, (byte) m, (byte) note, (byte) (units / m)};
        }
        setData(sequence, contentType);
        blocks = null;
        parse();
    }
}
