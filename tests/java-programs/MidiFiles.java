import com.vylo.media.MetadataItem;
import com.vylo.media.MetadataListener;
import com.vylo.media.MidiFileBuilder;
import com.vylo.media.MidiFileParser;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;

// Standard MIDI Files built here: header checks, time scales, the tempo
// map, text items with the karaoke conventions, lyrics, damaged tracks one
// row each; and the files MidiFileBuilder writes, byte for byte and read
// back. For tests/tools/midi_tools_check.sh, -DMidiFiles.dump=1 prints a
// built file as hex and -DMidiFiles.hex=... describes the file given.
public class MidiFiles implements Runnable, MetadataListener {
    MidiFileParser parser;
    final StringBuffer items = new StringBuffer();

    public void addMetadataItem(MetadataItem item) {
        items.append(items.length() == 0 ? "" : ", ").append(item.toString()).append(" at ")
                .append(parser.currentTime()).append(" ms");
    }

    static byte[] cat(byte[][] parts) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        for (int i = 0; i < parts.length; i++) {
            out.write(parts[i], 0, parts[i].length);
        }
        return out.toByteArray();
    }

    static byte[] bytes(int[] values) {
        byte[] b = new byte[values.length];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) values[i];
        }
        return b;
    }

    static byte[] be(int value, int count) {
        byte[] b = new byte[count];
        for (int i = 0; i < count; i++) {
            b[i] = (byte) (value >> 8 * (count - 1 - i));
        }
        return b;
    }

    static byte[] header(int format, int tracks, int division) {
        return cat(new byte[][] {"MThd".getBytes(), be(6, 4), be(format, 2), be(tracks, 2), be(division, 2)});
    }

    static byte[] track(byte[] events) {
        return cat(new byte[][] {"MTrk".getBytes(), be(events.length, 4), events});
    }

    // A meta event at the given delta (one byte).
    static byte[] meta(int delta, int type, String text) {
        return cat(new byte[][] {bytes(new int[] {delta, 0xFF, type, text.length()}), text.getBytes()});
    }

    static byte[] tempo(int delta, int micros) {
        return cat(new byte[][] {bytes(new int[] {delta, 0xFF, 0x51, 3}), be(micros, 3)});
    }

    static final byte[] END = {0, (byte) 0xFF, 0x2F, 0};

    static byte[] file(int format, int division, byte[][] tracks) {
        byte[][] parts = new byte[tracks.length + 1][];
        parts[0] = header(format, tracks.length, division);
        for (int i = 0; i < tracks.length; i++) {
            parts[i + 1] = track(tracks[i]);
        }
        return cat(parts);
    }

    static Object[][] cases() {
        byte[] notes = bytes(new int[] {0, 0x90, 60, 100, 96, 60, 0, 0, 0xC0, 5, 0, 0xD0, 7, 10, 0xE0, 0, 64});
        return new Object[][] {
            {"format 0 with 2 tracks", file(0, 96, new byte[][] {END, END})},
            {"format 3", file(3, 96, new byte[][] {END})},
            {"header length 8", cat(new byte[][] {"MThd".getBytes(), be(8, 4), be(0, 2), be(1, 2), be(96, 2), be(0, 2)})},
            {"no MThd", cat(new byte[][] {"RIFF".getBytes(), be(6, 4), be(0, 6)})},
            {"empty", new byte[0]},
            {"division 0", file(0, 0, new byte[][] {END})},
            {"SMPTE 25 frames of 0 ticks", file(0, 0xE700, new byte[][] {END})},
            {"division 96, tempo 1000000 at tick 0", file(0, 96, new byte[][] {cat(new byte[][] {tempo(0, 1000000),
                meta(96, 3, "one beat"), END})})},
            {"division 0xE728 (25 frames, 40 ticks)", file(0, 0xE728, new byte[][] {cat(new byte[][] {meta(100, 3, "t"),
                END})})},
            {"tempo map", file(0, 480, new byte[][] {cat(new byte[][] {meta(0, 2, "(c)"), tempo(0, 600000),
                meta(120, 4, "a"), tempo(120, 250000), meta(0x60, 4, "b"), tempo(0x60, 1000000), meta(0x70, 4, "c"), END})})},
            {"running status and channel events", file(0, 96, new byte[][] {cat(new byte[][] {notes, meta(0, 8, "Piano"),
                meta(0, 9, "Synth"), END})})},
            {"sysex skipped", file(0, 96, new byte[][] {cat(new byte[][] {bytes(new int[] {0, 0xF0, 3, 1, 2, 0xF7}),
                meta(0, 3, "after sysex"), END})})},
            {"lyrics across tracks", file(1, 96, new byte[][] {cat(new byte[][] {meta(0, 5, "Hel"), END}),
                cat(new byte[][] {meta(10, 5, "lo"), meta(0, 3, "voice"), END})})},
            {"karaoke texts", file(0, 96, new byte[][] {cat(new byte[][] {meta(0, 1, "@Tsong"), meta(0, 1, "@Tagain"),
                meta(0, 1, "@Tthird"), meta(0, 1, "@LENGL"), meta(0, 1, "@tlower"), meta(0, 1, "@KMIDI KARAOKE"),
                meta(0, 1, "@1digit"), meta(0, 1, "@"), meta(0, 1, ""), meta(0, 1, "plain"), meta(0, 6, "marker"),
                meta(0, 7, "cue"), meta(0, 0x7F, "sequencer"), END})})},
            {"sequence number at 0 and later", file(0, 96, new byte[][] {cat(new byte[][] {bytes(new int[] {0, 0xFF, 0, 2, 0, 1}),
                meta(5, 3, "x"), bytes(new int[] {0, 0xFF, 0, 2, 0, 1}), END})})},
            {"track without end of track", file(0, 96, new byte[][] {meta(0, 3, "open")})},
            {"no track", header(0, 1, 96)},
            {"track length past the file", cat(new byte[][] {header(0, 1, 96), "MTrk".getBytes(), be(100, 4), END})},
            {"track length 0x7FFFFFF0", cat(new byte[][] {header(0, 1, 96), "MTrk".getBytes(), be(0x7FFFFFF0, 4), END})},
            {"track length 0xFFFFFFF0", cat(new byte[][] {header(0, 1, 96), "MTrk".getBytes(), be(0xFFFFFFF0, 4), END})},
            {"second chunk not MTrk", cat(new byte[][] {header(1, 2, 96), track(END), "XTrk".getBytes(), be(4, 4), END})},
            {"five-byte delta", file(0, 96, new byte[][] {bytes(new int[] {0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0})})},
            {"delta at the track's end", file(0, 96, new byte[][] {bytes(new int[] {0x81, 0x81})})},
            {"event missing after a delta", file(0, 96, new byte[][] {bytes(new int[] {0, 0x90, 60, 100, 0x81, 0x00})})},
            {"data byte first", file(0, 96, new byte[][] {bytes(new int[] {0, 60, 100, 0, 0xFF, 0x2F, 0})})},
            {"running status after a meta event", file(0, 96, new byte[][] {cat(new byte[][] {tempo(0, 500000),
                bytes(new int[] {0, 60, 100}), END})})},
            {"sysex longer than the track", file(0, 96, new byte[][] {bytes(new int[] {0, 0xF0, 0x7F, 1, 2})})},
            {"meta longer than the track", file(0, 96, new byte[][] {bytes(new int[] {0, 0xFF, 3, 0x7F, 'a', 'b'})})},
            {"tempo of 2 bytes", file(0, 96, new byte[][] {bytes(new int[] {0, 0xFF, 0x51, 2, 1, 2, 0, 0xFF, 0x2F, 0})})},
            {"time signature of 3 bytes", file(0, 96, new byte[][] {bytes(new int[] {0, 0xFF, 0x58, 3, 4, 2, 24, 0, 0xFF, 0x2F, 0})})},
            {"status 0xF4", file(0, 96, new byte[][] {bytes(new int[] {0, 0xF4, 0, 0xFF, 0x2F, 0})})},
            {"note cut at the end", file(0, 96, new byte[][] {bytes(new int[] {0, 0x90, 60})})},
        };
    }

    String describe(byte[] file) {
        items.setLength(0);
        parser = new MidiFileParser();
        parser.contentType = MidiFileParser.CONTENT_TYPE;
        StringBuffer out = new StringBuffer();
        try {
            parser.setStream(new ByteArrayInputStream(file), MidiFileParser.CONTENT_TYPE, -1);
            parser.setMetadataListener(this);
            parser.reset();
            out.append("format " + parser.format() + ", msPerTick256 " + parser.msPerTick256());
            while (parser.nextMetadata()) {
                // items arrive through addMetadataItem
            }
            parser.close();
            out.append(", at the end " + parser.msPerTick256());
        } catch (IllegalArgumentException e) {
            out.append(out.length() == 0 ? "" : "; ").append(e.getMessage());
        } catch (IOException e) {
            out.append(out.length() == 0 ? "" : "; ").append("IOException " + e.getMessage());
        }
        if (items.length() > 0) {
            out.append("; items: " + items);
        }
        return out.toString();
    }

    static String hex(byte[] b) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < b.length; i++) {
            out.append(i == 0 ? "" : " ").append(Integer.toHexString((b[i] & 0xff) | 0x100).substring(1));
        }
        return out.toString();
    }

    // Two tracks: a melody with rests, program and controller changes, and
    // a bass line; the notes the tools check in milliseconds.
    static byte[] song() {
        MidiFileBuilder b = new MidiFileBuilder(2);
        b.programChange(0, 19);
        b.controlChange(0, 7, 100);
        int[][] melody = {{60, 100, 250}, {-1, 0, 125}, {64, 90, 250}, {67, 80, 500}, {-1, 0, 1000}, {72, 127, 3000},
            {71, 1, 1}, {200, 50, 100}, {60, 128, 100}, {60, 50, 0}, {-2, 50, 100}};
        for (int i = 0; i < melody.length; i++) {
            b.noteEvent(0, melody[i][0], melody[i][1], melody[i][2]);
        }
        b.noteEvent(1, -1, 0, 500);
        for (int i = 0; i < 8; i++) {
            b.noteEvent(1, 36 + i, 64, 200 + 100 * i);
        }
        b.noteEvent(1, -1, 0, 777);
        b.noteEvent(2, 60, 64, 100);
        return b.toByteArray();
    }

    void builder() {
        MidiFileBuilder one = new MidiFileBuilder(1);
        one.noteEvent(0, 69, 64, 1000);
        byte[] file = one.toByteArray();
        System.out.println("one note: " + file.length + " bytes: " + hex(file));
        MidiFileBuilder longRest = new MidiFileBuilder(1);
        longRest.noteEvent(0, -1, 0, 0x7FFFFFFF);
        longRest.noteEvent(0, -1, 0, 0x7FFFFFFF);
        longRest.noteEvent(0, 60, 1, 0x0FFFFFFF);
        file = longRest.toByteArray();
        byte[] events = new byte[file.length - 22];
        System.arraycopy(file, 22, events, 0, events.length);
        System.out.println("rests past 0x0FFFFFFF, then a note of 0x0FFFFFFF ms: " + hex(events));
        System.out.println("empty builder: " + new MidiFileBuilder(0).toByteArray());
        int[] hz = {0, 8, 9, 261, 262, 440, 450, 453, 466, 12544, 20000};
        StringBuffer notes = new StringBuffer("frequencyToNote:");
        for (int i = 0; i < hz.length; i++) {
            notes.append(' ').append(hz[i]).append("->").append(MidiFileBuilder.frequencyToNote(hz[i]));
        }
        System.out.println(notes.toString());
        file = song();
        System.out.println("two tracks: header bytes 8-13 " + hex(new byte[] {file[8], file[9], file[10], file[11],
            file[12], file[13]}) + ", read back: " + describe(file));
    }

    public void run() {
        if (System.getProperty("MidiFiles.dump") != null) {
            System.out.println("midi " + hex(song()).replace(' ', ':'));
            return;
        }
        String given = System.getProperty("MidiFiles.hex");
        if (given != null) {
            byte[] file = new byte[given.length() / 2];
            for (int i = 0; i < file.length; i++) {
                file[i] = (byte) Integer.parseInt(given.substring(2 * i, 2 * i + 2), 16);
            }
            System.out.println(describe(file));
            return;
        }
        Object[][] cases = cases();
        for (int i = 0; i < cases.length; i++) {
            System.out.println(cases[i][0] + ": " + describe((byte[]) cases[i][1]));
        }
        builder();
    }
}
