package com.vylo.media;

import java.io.IOException;

// Standard MIDI Files ("audio/midi"): checks the header and walks the
// tracks lazily, one metadata item per call, keeping the tempo map as it
// goes; lyric events become one "lyrics" item after the last track.
public class MidiFileParser extends MediaParser implements MetadataParser {
    public static final String CONTENT_TYPE = "audio/midi";
    static final int DEFAULT_TEMPO_MS = 500;

    int tracksLeft;
    int tracksRead;
    int format;
    int division;
    int rateFactor;
    int tempoMs;
    int msPerTick256;
    int tickBase;
    int timeBase;
    StringBuffer lyrics;
    int titleCount;
    MetadataListener metadataListener;
    MidiTrack currentTrack;

    public MidiFileParser() {
        rateFactor = 256;
        tempoMs = DEFAULT_TEMPO_MS;
        titleCount = 1;
    }

    // ---- tempo map

    public int ticksToTime(int tick) {
        return timeBase + (int) ((long) (tick - tickBase) * msPerTick256 >> 8);
    }

    void setTempo(int ms, int tick) {
        timeBase = ticksToTime(tick);
        tickBase = tick;
        tempoMs = ms;
        computeScale();
    }

    private void computeScale() {
        if ((division & 0x8000) == 0) {
            msPerTick256 = (int) ((long) tempoMs * 256 * rateFactor / ((long) division * 256));
        } else {
            int framesPerSecond = -(byte) (division >> 8);
            int ticksPerFrame = division & 0xff;
            msPerTick256 = (int) ((long) rateFactor * 1000 * 256 / ((long) framesPerSecond * ticksPerFrame * 256));
        }
    }

    public int msPerTick256() {
        return msPerTick256;
    }

    public int format() {
        return format;
    }

    public int division() {
        return division;
    }

    // Time in milliseconds of the event the walk stands after.
    public int currentTime() {
        return currentTrack == null ? timeBase : ticksToTime(currentTrack.time);
    }

    public int currentTrackNumber() {
        return currentTrack == null ? 0 : currentTrack.number;
    }

    // ---- header and tracks

    public void parseHeader() throws IOException {
        seek(0);
        timeBase = 0;
        tickBase = 0;
        tempoMs = DEFAULT_TEMPO_MS;
        currentTrack = null;
        if (!ensure(14) || !"MThd".equals(readFourCC())) {
            formatError("expected MIDI header");
        }
        if (readInt32(true) != 6) {
            formatError("malformed MIDI header");
        }
        format = readInt16(true);
        if (format > 2) {
            formatError("bad MIDI format " + format);
        }
        tracksLeft = readInt16(true);
        tracksRead = 0;
        if (format == 0 && tracksLeft != 1) {
            formatError("too many tracks MIDI format 0");
        }
        division = readInt16(true);
        // Zero ticks would divide the time scale by zero.
        if ((division & 0x8000) == 0 ? division == 0 : (division & 0xff) == 0) {
            formatError("bad MIDI division " + division);
        }
        computeScale();
    }

    MidiTrack readTrack() throws IOException {
        seek(position);
        String id = ensure(4) ? readFourCC() : "";
        if (!id.equals("MTrk")) {
            formatError("expected MIDI track, got '" + id + "'");
        }
        tracksRead++;
        if (!ensure(4)) {
            formatError("truncated MIDI track");
        }
        int size = readInt32(true);
        if (size < 0 || length >= 0 && size > length - position) {
            formatError("truncated MIDI track");
        }
        byte[] bytes = readBytes(size);
        if (bytes == null) {
            formatError("truncated MIDI track");
        }
        return new MidiTrack(this, tracksRead, bytes);
    }

    // ---- metadata parser

    public void setMetadataListener(MetadataListener listener) {
        lyrics = null;
        titleCount = 1;
        metadataListener = listener;
    }

    public void reset() throws IOException {
        parseHeader();
    }

    public boolean nextMetadata() throws IOException {
        for (;;) {
            if (currentTrack == null || currentTrack.finished()) {
                if (tracksLeft <= 0) {
                    currentTrack = null;
                    if (lyrics != null && lyrics.length() > 0) {
                        String text = lyrics.toString();
                        lyrics = null;
                        deliver(new MetadataItem(MetadataItem.KEYED, "lyrics", text));
                        return true;
                    }
                    return false;
                }
                tracksLeft--;
                currentTrack = readTrack();
            }
            MetadataItem item = walk(currentTrack);
            if (item != null) {
                deliver(item);
                return true;
            }
        }
    }

    public void close() throws IOException {
        flush();
    }

    private void deliver(MetadataItem item) {
        if (metadataListener != null) {
            metadataListener.addMetadataItem(item);
        }
    }

    // ---- events

    // A variable-length quantity of at most 4 bytes; at the track's end the
    // value read so far.
    private int readQuantity(MidiTrack t) {
        int value = 0;
        for (int i = 0; t.position < t.length; i++) {
            int b = t.data[t.position++] & 0xff;
            value = value << 7 | b & 0x7f;
            if ((b & 0x80) == 0) {
                break;
            }
            if (i == 3 && t.position < t.length) {
                formatError("malformed multibyte value");
            }
        }
        return value;
    }

    // Walks events until one gives an item (null: the track ended).
    private MetadataItem walk(MidiTrack t) {
        while (!t.finished()) {
            t.time += readQuantity(t);
            if (t.position >= t.length) {
                formatError("expected MIDI event");
            }
            int status = t.data[t.position] & 0xff;
            if (status >= 0x80) {
                t.position++;
            } else if (t.status >= 0x80 && t.status < 0xf0) {
                status = t.status; // running status
            } else {
                formatError("running status without a status byte");
            }
            t.status = status;
            if (status < 0xf0) {
                int bytes = status >= 0xc0 && status < 0xe0 ? 1 : 2;
                if (t.length - t.position < bytes) {
                    formatError("truncated MIDI event");
                }
                t.position += bytes;
            } else if (status == 0xf0 || status == 0xf7) {
                int count = readQuantity(t);
                if (count > t.length - t.position) {
                    formatError("expected sysex event data");
                }
                t.position += count;
            } else if (status == 0xff) {
                MetadataItem item = meta(t);
                if (item != null) {
                    return item;
                }
            } else {
                formatError("unexpected MIDI status 0x" + Integer.toHexString(status));
            }
        }
        return null;
    }

    private MetadataItem meta(MidiTrack t) {
        if (t.position >= t.length) {
            formatError("truncated midi meta data");
        }
        int type = t.data[t.position++] & 0xff;
        int count = readQuantity(t);
        if (count > t.length - t.position) {
            formatError("truncated midi meta data");
        }
        int at = t.position;
        t.position += count;
        switch (type) {
        case 0x2f:
            t.status = MidiTrack.ENDED;
            return null;
        case 0x51:
            if (count != 3) {
                formatError("bad tempo event");
            }
            t.status = MidiTrack.AFTER_TEMPO;
            int micros = (t.data[at] & 0xff) << 16 | (t.data[at + 1] & 0xff) << 8 | t.data[at + 2] & 0xff;
            setTempo(micros / 1000, t.time);
            return null;
        case 0x58:
            if (count != 4) {
                formatError("bad time signature event");
            }
            t.status = MidiTrack.AFTER_TIME_SIGNATURE;
            return null;
        case 0:
            if (t.time > 0) {
                formatError("sequence number after time zero");
            }
            return null;
        case 1:
            return textItem(new String(t.data, at, count));
        case 2:
            return new MetadataItem(MetadataItem.COPYRIGHT, null, new String(t.data, at, count));
        case 3:
            return keyed("track" + t.number, t, at, count);
        case 4:
            return keyed("instrument" + t.number, t, at, count);
        case 5:
            if (lyrics == null) {
                lyrics = new StringBuffer();
            }
            lyrics.append(new String(t.data, at, count));
            return null;
        case 8:
            return keyed("patch" + t.number, t, at, count);
        case 9:
            return keyed("device" + t.number, t, at, count);
        default:
            return null;
        }
    }

    private static MetadataItem keyed(String key, MidiTrack t, int at, int count) {
        return new MetadataItem(MetadataItem.KEYED, key, new String(t.data, at, count));
    }

    // Karaoke headers: "@T" titles, "@L" the language, "@" + a letter the
    // rest. A text that is empty or "@" alone names nothing.
    private MetadataItem textItem(String text) {
        if (text.length() < 2 || text.charAt(0) != '@') {
            return null;
        }
        char second = text.charAt(1);
        if (second == 'T') {
            titleCount++;
            return titleCount == 2 ? new MetadataItem(MetadataItem.TITLE, null, text)
                    : new MetadataItem(MetadataItem.KEYED, "title" + titleCount, text);
        }
        if (second == 'L') {
            return new MetadataItem(MetadataItem.KEYED, "language", text);
        }
        char upper = Character.toUpperCase(second);
        if (upper >= 'A' && upper <= 'Z') {
            return new MetadataItem(MetadataItem.KEYED, "@" + upper, text);
        }
        return null;
    }
}
