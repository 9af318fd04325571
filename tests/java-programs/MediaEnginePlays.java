import com.vylo.io.NativeFile;
import com.vylo.media.EngineListener;
import com.vylo.media.MediaParser;
import com.vylo.media.MediaSupport;
import com.vylo.media.MetadataItem;
import com.vylo.media.MetadataListener;
import com.vylo.media.MidiFileParser;
import com.vylo.media.NativeMediaException;
import com.vylo.media.NativePlayerEngine;
import com.vylo.media.ToneSequenceSynth;
import com.vylo.media.WavFileParser;
import java.io.IOException;
import java.util.Vector;

// Plays media through the engines alone (no player above them): every WAV
// and MIDI file of /media/ in the file system, then a table of tone
// sequences, one native player each, in this order. One line per play:
// duration, the engine events, the metadata items. Files named "twice-"
// are started again after their end, files named "pause-" are paused and
// resumed on the way. tests/tools/engine_sox_check.sh fills /media/ with
// sox, abc2midi and csvmidi and compares the "wav:" outputs with sox.
public class MediaEnginePlays implements Runnable, EngineListener, MetadataListener {
    static final String WAV = "audio/x-wav";
    static final String MIDI = "audio/midi";
    static final String TONE = "audio/x-tone-seq";

    // Sequences and their durations in ms, worked out by hand.
    static final byte[][] TONES = {
        {-2, 1, 69, 64},
        {-2, 1, -3, 30, -4, 32, 60, 8, 62, 8},
        {-2, 1, -5, 0, 60, 16, -1, 16, -6, 0, -7, 0, -9, 3, 67, 8},
        {-2, 1, -3, 60, 69, 32},
        {-2, 1, -8, 50, 72, 16},
    };
    static final int[] TONE_MS = {2000, 1000, 1750, 500, 500};

    final StringBuffer events = new StringBuffer();
    final StringBuffer items = new StringBuffer();
    int ends;

    public synchronized void engineEvent(NativePlayerEngine engine, int kind, Object data) {
        events.append(kind == NativePlayerEngine.EVENT_END_OF_MEDIA ? " end" : " kind" + kind);
        if (kind == NativePlayerEngine.EVENT_END_OF_MEDIA) {
            ends++;
            notifyAll();
        }
    }

    public void addMetadataItem(MetadataItem item) {
        items.append(' ').append(item.name()).append('=').append(item.value);
    }

    // False when the ends did not come in time (a hang, not a speed check).
    synchronized boolean awaitEnds(int count, int durationMs) throws InterruptedException {
        long deadline = System.currentTimeMillis() + (long) durationMs * count + 60000;
        while (ends < count) {
            long left = deadline - System.currentTimeMillis();
            if (left <= 0) {
                return false;
            }
            wait(left);
        }
        return true;
    }

    synchronized void clear() {
        events.setLength(0);
        items.setLength(0);
        ends = 0;
    }

    static MediaParser parserFor(String type) {
        MediaParser p = WAV.equals(type) ? (MediaParser) new WavFileParser() : new MidiFileParser();
        p.contentType = type;
        return p;
    }

    String play(String path, String type) throws Exception {
        String name = path.substring(path.lastIndexOf('/') + 1);
        MediaParser source = parserFor(type);
        // A paused file is fed through a gate a third of the way in: the
        // pause comes while the engine holds there, before its end.
        GatedStream gated = null;
        if (name.startsWith("pause-")) {
            byte[] bytes = GatedStream.file(path);
            gated = new GatedStream(bytes, bytes.length / 3);
            source.setStream(gated, type, -1);
        } else {
            source.setStream(NativeFile.openInputStream(path, 1), type, -1);
        }
        NativePlayerEngine engine = MediaSupport.createEngine(type);
        clear();
        engine.setSource(source);
        engine.setListener(this);
        engine.attachMetadataListener(this);
        engine.parseSource();
        engine.open();
        engine.prefetch();
        int duration = engine.getDuration();
        engine.start();
        boolean inTime = true;
        if (gated != null) {
            inTime = gated.awaitReached();
            engine.pause();
            gated.open();
            engine.start();
        }
        inTime = inTime && awaitEnds(1, duration);
        if (inTime && name.startsWith("twice-")) {
            engine.start();
            inTime = awaitEnds(2, duration);
        }
        engine.close();
        engine.releaseData();
        return name + " duration " + duration + " events" + events + (inTime ? "" : " timeout") + " items" + items;
    }

    String playTone(int i) throws Exception {
        ToneSequenceSynth sequence = new ToneSequenceSynth();
        sequence.contentType = TONE;
        sequence.setData(TONES[i], TONE);
        NativePlayerEngine engine = MediaSupport.createEngine(TONE);
        clear();
        engine.setSource(sequence);
        engine.setListener(this);
        engine.prefetch();
        int duration = engine.getDuration();
        engine.start();
        boolean inTime = awaitEnds(1, duration);
        engine.close();
        engine.releaseData();
        return "table " + TONE_MS[i] + " duration " + duration + " events" + events + (inTime ? "" : " timeout");
    }

    static String[] sortedMedia() throws IOException {
        Vector found = NativeFile.list("/media/");
        String[] paths = new String[found.size()];
        found.copyInto(paths);
        for (int i = 1; i < paths.length; i++) {
            for (int j = i; j > 0 && paths[j - 1].compareTo(paths[j]) > 0; j--) {
                String t = paths[j];
                paths[j] = paths[j - 1];
                paths[j - 1] = t;
            }
        }
        return paths;
    }

    public void run() {
        MediaSupport.startService();
        try {
            String[] paths = sortedMedia();
            for (int i = 0; i < paths.length; i++) {
                String type = paths[i].endsWith(".wav") ? WAV : paths[i].endsWith(".mid") ? MIDI : null;
                if (type != null) {
                    System.out.println((type == WAV ? "wav " : "midi ") + outcome(paths[i], type, -1));
                }
            }
            for (int i = 0; i < TONES.length; i++) {
                System.out.println("tone " + i + " " + outcome(null, TONE, i));
            }
        } catch (IOException e) {
            System.out.println("IOException " + e.getMessage());
        }
        MediaSupport.stopService();
        // The event dispatcher's thread would keep the run alive.
        System.exit(0);
    }

    String outcome(String path, String type, int tone) {
        try {
            return path != null ? play(path, type) : playTone(tone);
        } catch (NativeMediaException e) {
            return "NativeMediaException " + e.getMessage();
        } catch (Exception e) {
            return "unexpected " + e;
        }
    }
}
