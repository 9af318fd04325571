import com.vylo.media.ToneNote;
import com.vylo.media.ToneSequenceParser;
import com.vylo.media.ToneSequenceSynth;
import com.vylo.media.ToneSynthStream;
import com.vylo.media.WavFileParser;
import java.io.IOException;

// Tone sequences: durations of a table of sequences (blocks, repeats,
// tempo, resolution, volume 0), the checks with their messages, the notes
// the walker yields, seeks by time, the one-note sequences of playTone and
// the synthesizer's note periods. With -DToneSequences.dump=1 it prints the
// PCM of one 2-second A4 as hex lines for tools/media/tone_pcm_check.sh.
public class ToneSequences implements Runnable {
    static final byte V = ToneSequenceParser.VERSION;
    static final byte T = ToneSequenceParser.TEMPO;
    static final byte R = ToneSequenceParser.RESOLUTION;
    static final byte BS = ToneSequenceParser.BLOCK_START;
    static final byte BE = ToneSequenceParser.BLOCK_END;
    static final byte PB = ToneSequenceParser.PLAY_BLOCK;
    static final byte VOL = ToneSequenceParser.SET_VOLUME;
    static final byte REP = ToneSequenceParser.REPEAT;
    static final byte S = ToneSequenceParser.SILENCE;

    // label, then the sequence
    static final Object[][] CASES = {
        {"version alone", new byte[] {V, 1}},
        {"one unit of silence", new byte[] {V, 1, S, 1}},
        {"a whole note at the defaults", new byte[] {V, 1, 60, 64}},
        {"empty", new byte[] {}},
        {"no VERSION", new byte[] {60, 8, 62, 8}},
        {"version 2", new byte[] {V, 2, 60, 8}},
        {"tempo 60 bpm (15)", new byte[] {V, 1, T, 15, 60, 64}},
        {"tempo modifier 4", new byte[] {V, 1, T, 4, 60, 64}},
        {"tempo without a body", new byte[] {V, 1, T, 30}},
        {"resolution 32", new byte[] {V, 1, R, 32, 60, 32}},
        {"tempo 240 bpm and resolution 16", new byte[] {V, 1, T, 60, R, 16, 60, 4, 62, 4}},
        {"resolution 0", new byte[] {V, 1, R, 0, 60, 8}},
        {"resolution before tempo", new byte[] {V, 1, R, 16, T, 30, 60, 8}},
        {"tempo in the body", new byte[] {V, 1, 60, 8, T, 30}},
        {"repeat 4 of a note", new byte[] {V, 1, REP, 4, 60, 16}},
        {"repeat of SET_VOLUME", new byte[] {V, 1, REP, 2, VOL, 50}},
        {"repeat 1", new byte[] {V, 1, REP, 1, 60, 8}},
        {"repeat at the end", new byte[] {V, 1, 60, 8, REP, 3}},
        {"volume 0 still lasts", new byte[] {V, 1, VOL, 0, 60, 32, VOL, 100, 62, 32}},
        {"volume 101", new byte[] {V, 1, VOL, 101, 60, 8}},
        {"duration 0", new byte[] {V, 1, 60, 0}},
        {"note/command -10", new byte[] {V, 1, -10, 8}},
        {"block played once", new byte[] {V, 1, BS, 0, 60, 8, BE, 0, PB, 0}},
        {"block played three times", new byte[] {V, 1, BS, 0, 60, 8, 62, 8, BE, 0, PB, 0, PB, 0, S, 16, PB, 0}},
        {"block in a block", new byte[] {V, 1, BS, 1, 60, 8, BE, 1, BS, 2, PB, 1, PB, 1, BE, 2, PB, 2, PB, 1}},
        {"nested definition", new byte[] {V, 1, BS, 0, BS, 1, 60, 8, BE, 1, BE, 0}},
        {"block id 128 (-128)", new byte[] {V, 1, BS, -128, 60, 8, BE, -128}},
        {"block redefined", new byte[] {V, 1, BS, 0, 60, 8, BE, 0, BS, 0, 62, 8, BE, 0}},
        {"end outside a block", new byte[] {V, 1, 60, 8, BE, 0}},
        {"end of another block", new byte[] {V, 1, BS, 0, 60, 8, BE, 1}},
        {"block played in itself", new byte[] {V, 1, BS, 0, 60, 8, PB, 0, BE, 0}},
        {"block never defined", new byte[] {V, 1, PB, 5}},
        {"block not ended", new byte[] {V, 1, BS, 0, 60, 8}},
        {"odd trailing byte", new byte[] {V, 1, 60, 8, 62}},
        {"longest note, slowest tempo, finest resolution", new byte[] {V, 1, T, 5, R, 1, REP, 127, 60, 127}},
        {"plays of plays past an int of milliseconds", plays()},
    };

    // Block i plays block i-1 64 times: the length multiplies past any int.
    static byte[] plays() {
        byte[] seq = new byte[2 + 6 * 2 + 5 * (2 + 64 * 2 + 2) + 2];
        int n = 0;
        seq[n++] = V;
        seq[n++] = 1;
        seq[n++] = BS;
        seq[n++] = 0;
        seq[n++] = 60;
        seq[n++] = 127;
        seq[n++] = BE;
        seq[n++] = 0;
        for (int b = 1; b <= 5; b++) {
            seq[n++] = BS;
            seq[n++] = (byte) b;
            for (int i = 0; i < 64; i++) {
                seq[n++] = PB;
                seq[n++] = (byte) (b - 1);
            }
            seq[n++] = BE;
            seq[n++] = (byte) b;
        }
        seq[n++] = PB;
        seq[n++] = 5;
        byte[] exact = new byte[n];
        System.arraycopy(seq, 0, exact, 0, n);
        return exact;
    }

    static ToneSequenceParser parser(byte[] sequence) {
        ToneSequenceParser p = new ToneSequenceParser();
        p.contentType = ToneSequenceParser.CONTENT_TYPE;
        p.setData(sequence, ToneSequenceParser.CONTENT_TYPE);
        return p;
    }

    static String notes(ToneSequenceParser p) throws IOException {
        StringBuffer out = new StringBuffer();
        for (ToneNote n = p.nextNote(); n != null; n = p.nextNote()) {
            out.append(out.length() == 0 ? "" : " ").append(n.note).append('/').append(n.durationMs)
                    .append('@').append(n.volume);
        }
        return out.toString();
    }

    static void parseCase(String label, byte[] sequence) {
        ToneSequenceParser p = parser(sequence);
        try {
            p.parse();
            System.out.println(label + ": " + p.duration + " ms; " + notes(p));
        } catch (IllegalArgumentException e) {
            System.out.println(label + ": " + e.getMessage());
        } catch (IOException e) {
            System.out.println(label + ": IOException " + e.getMessage());
        }
    }

    static String hex(byte[] bytes) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < bytes.length; i++) {
            out.append(i == 0 ? "" : " ").append(bytes[i]);
        }
        return out.toString();
    }

    static void seeks() throws IOException {
        // 250 ms notes 60, 62; then the block (64, 65) twice; then 67.
        ToneSequenceParser p = parser(new byte[] {V, 1, 60, 8, 62, 8, BS, 3, 64, 8, 65, 8, BE, 3, PB, 3, PB, 3, 67, 8});
        p.parse();
        int[] times = {0, 1, 249, 250, 499, 500, 900, 1000, 1300, 1500, 1749, 1750, 5000};
        for (int i = 0; i < times.length; i++) {
            int start = p.seekTime(times[i]);
            ToneNote n = p.nextNote();
            System.out.println("seekTime " + times[i] + " -> " + start + ", then note "
                    + (n == null ? "none" : n.note + "/" + n.durationMs) + ", after it " + notes(p));
        }
    }

    static void singleNotes() throws IOException {
        int[][] tones = {{69, 10000}, {60, 1000}, {72, 1}, {69, 507968}, {69, 508000}, {128, 100}, {60, 0}};
        for (int i = 0; i < tones.length; i++) {
            ToneSequenceParser p = new ToneSequenceParser();
            String label = "playTone " + tones[i][0] + ", " + tones[i][1] + " ms: ";
            try {
                p.makeSingleNote(tones[i][0], tones[i][1]);
                p.seekTime(0);
                System.out.println(label + "[" + hex(p.content()) + "] " + p.duration + " ms");
            } catch (IllegalArgumentException e) {
                System.out.println(label + e.getMessage());
            }
        }
    }

    static void dump() throws IOException {
        ToneSequenceSynth synth = new ToneSequenceSynth();
        synth.contentType = ToneSequenceParser.CONTENT_TYPE;
        synth.setData(new byte[] {V, 1, 69, 64}, ToneSequenceParser.CONTENT_TYPE);
        synth.parse();
        WavFileParser wav = new WavFileParser(1, ToneSequenceSynth.SAMPLE_RATE, 16, synth.duration,
                new ToneSynthStream(synth));
        byte[] buffer = new byte[1000];
        int total = 0;
        for (int n = wav.read(buffer, 0, buffer.length); n > 0; n = wav.read(buffer, 0, buffer.length)) {
            StringBuffer line = new StringBuffer("pcm ");
            for (int i = 0; i < n; i++) {
                line.append(Integer.toHexString((buffer[i] & 0xff) | 0x100).substring(1));
            }
            System.out.println(line.toString());
            total += n;
        }
        System.out.println("bytes " + total + ", duration " + wav.duration() + " ms");
    }

    // The synthesized stream: silences, the peak at volume 80, and seeks to a
    // note's start (the same samples) and into a note (the right count).
    static void streamSeek() throws IOException {
        ToneSequenceSynth synth = new ToneSequenceSynth();
        synth.contentType = ToneSequenceParser.CONTENT_TYPE;
        synth.setData(new byte[] {V, 1, 60, 8, S, 4, 67, 8, VOL, 0, 64, 4}, ToneSequenceParser.CONTENT_TYPE);
        synth.parse();
        ToneSynthStream stream = new ToneSynthStream(synth);
        byte[] whole = new byte[(synth.duration) * 22 + 100];
        int total = 0;
        for (int n; (n = stream.read(whole, total, whole.length - total)) > 0;) {
            total += n;
        }
        System.out.println("synthesized " + total + " bytes for " + synth.duration + " ms, silence at 250-375 ms: "
                + allZero(whole, 250 * 22, 375 * 22) + ", volume 0 note silent: " + allZero(whole, 625 * 22, total)
                + ", peak of the first note " + peak(whole, 0, 250 * 22));
        System.out.println("seek to 375 ms (the start of note 67) reads the same bytes: " + sameAfterSeek(stream, whole, 375)
                + "; seek to 500 ms (inside it) leaves " + bytesLeft(stream, 500) + " bytes of " + (total - 500 * 22));
    }

    static boolean sameAfterSeek(ToneSynthStream stream, byte[] whole, int ms) throws IOException {
        stream.seek(ms * 22);
        byte[] again = new byte[22 * 250];
        int got = 0;
        for (int n; got < again.length && (n = stream.read(again, got, again.length - got)) > 0;) {
            got += n;
        }
        boolean same = got == again.length;
        for (int i = 0; same && i < got; i++) {
            same = again[i] == whole[ms * 22 + i];
        }
        return same;
    }

    static int bytesLeft(ToneSynthStream stream, int ms) throws IOException {
        stream.seek(ms * 22);
        byte[] chunk = new byte[1000];
        int left = 0;
        for (int n; (n = stream.read(chunk, 0, chunk.length)) > 0;) {
            left += n;
        }
        return left;
    }

    static boolean allZero(byte[] b, int from, int to) {
        for (int i = from; i < to; i++) {
            if (b[i] != 0) {
                return false;
            }
        }
        return true;
    }

    static int peak(byte[] b, int from, int to) {
        int peak = 0;
        for (int i = from; i + 1 < to; i += 2) {
            peak = Math.max(peak, Math.abs((short) ((b[i] & 0xff) | b[i + 1] << 8)));
        }
        return peak;
    }

    public void run() {
        try {
            if (System.getProperty("ToneSequences.dump") != null) {
                dump();
                return;
            }
            for (int i = 0; i < CASES.length; i++) {
                parseCase((String) CASES[i][0], (byte[]) CASES[i][1]);
            }
            seeks();
            ToneSequenceParser fromStream = new ToneSequenceParser();
            fromStream.contentType = ToneSequenceParser.CONTENT_TYPE;
            fromStream.setStream(new java.io.ByteArrayInputStream(new byte[] {V, 1, T, 30, 60, 16, 62, 16}),
                    ToneSequenceParser.CONTENT_TYPE, -1);
            fromStream.parse();
            System.out.println("from a stream: " + fromStream.duration + " ms; " + notes(fromStream));
            singleNotes();
            System.out.println("periods: 0 " + ToneSequenceSynth.period(0) + ", 60 " + ToneSequenceSynth.period(60)
                    + ", 69 " + ToneSequenceSynth.period(69) + ", 127 " + ToneSequenceSynth.period(127));
            streamSeek();
        } catch (IOException e) {
            System.out.println("IOException " + e.getMessage());
        }
    }
}
