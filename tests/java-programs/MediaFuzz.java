import com.vylo.io.BinaryInputStream;
import com.vylo.io.NativeFile;
import com.vylo.media.MediaParser;
import com.vylo.media.MetadataItem;
import com.vylo.media.MetadataListener;
import com.vylo.media.MetadataParser;
import com.vylo.media.MidiFileParser;
import com.vylo.media.ToneSequenceParser;
import com.vylo.media.WavFileParser;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Hashtable;
import java.util.Vector;

// Damaged media: the WAV and MIDI fixtures of /media/ in the file system and
// the files WavFiles and MidiFiles build, mutated by a seeded generator
// (bytes and bits changed, cuts, sizes made huge, ranges dropped or
// repeated), each read as a player would: header, every metadata item, all
// the data; and mutated tone sequences parsed and walked. A damaged input
// must end in a format error or be read whole: any other exception is
// counted by class. -DMediaFuzz.seed and -DMediaFuzz.count choose the run
// (tools/media_fuzz/run.sh).
public class MediaFuzz implements Runnable, MetadataListener {
    // More steps than any input this size can take: past them, a loop.
    static final int STEP_LIMIT = 1000000;
    static final int[] HUGE = {0x7FFFFFFF, 0x7FFFFFF0, 0x80000000, 0xFFFFFFFF, 0xFFFFFFF0, 0x10000, 0};

    int seed;
    int items;
    int inputs;
    int formatErrors;
    int clean;
    final Hashtable others = new Hashtable();
    final Vector firstOthers = new Vector();

    public void addMetadataItem(MetadataItem item) {
        items++;
    }

    int next(int bound) {
        seed = seed * 1103515245 + 12345;
        return ((seed >>> 8) & 0x7FFFFF) % bound;
    }

    byte[] mutate(byte[] base) {
        byte[] b = new byte[base.length];
        System.arraycopy(base, 0, b, 0, base.length);
        int rounds = 1 + next(4);
        for (int r = 0; r < rounds && b.length > 0; r++) {
            int at = next(b.length);
            switch (next(6)) {
            case 0:
                b[at] = (byte) next(256);
                break;
            case 1:
                b[at] ^= (byte) (1 << next(8));
                break;
            case 2: {
                byte[] cut = new byte[at];
                System.arraycopy(b, 0, cut, 0, at);
                b = cut;
                break;
            }
            case 3: {
                int value = HUGE[next(HUGE.length)];
                boolean big = next(2) == 0;
                for (int i = 0; i < 4 && at + i < b.length; i++) {
                    b[at + i] = (byte) (big ? value >> 8 * (3 - i) : value >> 8 * i);
                }
                break;
            }
            case 4: {
                int n = Math.min(1 + next(16), b.length - at);
                byte[] dropped = new byte[b.length - n];
                System.arraycopy(b, 0, dropped, 0, at);
                System.arraycopy(b, at + n, dropped, at, b.length - at - n);
                b = dropped;
                break;
            }
            default: {
                int n = Math.min(1 + next(16), b.length - at);
                byte[] longer = new byte[b.length + n];
                System.arraycopy(b, 0, longer, 0, at + n);
                System.arraycopy(b, at, longer, at + n, b.length - at);
                b = longer;
                break;
            }
            }
        }
        return b;
    }

    // A stream that cannot go back: the replay cache comes into play.
    static class OnePass extends InputStream {
        final byte[] bytes;
        int at;

        OnePass(byte[] bytes) {
            this.bytes = bytes;
        }

        public int read() {
            return at < bytes.length ? bytes[at++] & 0xff : -1;
        }
    }

    void readMedia(MediaParser p, String type, byte[] input) throws IOException {
        p.contentType = type;
        p.setStream(next(2) == 0 ? (InputStream) new ByteArrayInputStream(input) : new OnePass(input), type, -1);
        MetadataParser m = (MetadataParser) p;
        m.setMetadataListener(this);
        m.reset();
        int steps = 0;
        while (m.nextMetadata()) {
            if (++steps > STEP_LIMIT) {
                throw new RuntimeException("metadata without end");
            }
        }
        m.close();
        if (p instanceof WavFileParser) {
            ((WavFileParser) p).duration();
            p.seekTime(0);
        } else {
            p.seek(0);
        }
        byte[] buffer = new byte[1024];
        steps = 0;
        for (int n; (n = p.read(buffer, 0, buffer.length)) >= 0;) {
            if (n == 0 && ++steps > STEP_LIMIT) {
                throw new RuntimeException("read without end");
            }
        }
    }

    void readTones(byte[] input) throws IOException {
        ToneSequenceParser p = new ToneSequenceParser();
        p.contentType = ToneSequenceParser.CONTENT_TYPE;
        p.setData(input, ToneSequenceParser.CONTENT_TYPE);
        p.parse();
        for (int i = 0; i < 10000 && p.nextNote() != null; i++) {
            // walked
        }
        p.seekTime(p.duration / 2);
    }

    void run(byte[] base, int family) {
        byte[] input = mutate(base);
        inputs++;
        try {
            if (family == 0) {
                readMedia(new WavFileParser(), WavFileParser.CONTENT_TYPE, input);
            } else if (family == 1) {
                readMedia(new MidiFileParser(), MidiFileParser.CONTENT_TYPE, input);
            } else {
                readTones(input);
            }
            clean++;
        } catch (IllegalArgumentException e) {
            if (e.getMessage() != null && e.getMessage().startsWith("Media format Error: ")) {
                formatErrors++;
            } else {
                other(e, family);
            }
        } catch (Throwable e) {
            other(e, family);
        }
    }

    void other(Throwable e, int family) {
        String name = e.getClass().getName();
        Integer count = (Integer) others.get(name);
        others.put(name, new Integer(count == null ? 1 : count.intValue() + 1));
        if (firstOthers.size() < 10) {
            firstOthers.addElement("family " + family + " input " + inputs + ": " + e);
        }
    }

    static byte[] readFile(String path) throws IOException {
        byte[] bytes = new byte[NativeFile.fileSize(path)];
        BinaryInputStream in = NativeFile.openInputStream(path, 1);
        int got = 0;
        for (int n; got < bytes.length && (n = in.read(bytes, got, bytes.length - got)) > 0;) {
            got += n;
        }
        in.close();
        return bytes;
    }

    public void run() {
        String seedText = System.getProperty("MediaFuzz.seed");
        String countText = System.getProperty("MediaFuzz.count");
        seed = seedText == null ? 1 : Integer.parseInt(seedText);
        int count = countText == null ? 300 : Integer.parseInt(countText);
        try {
            Vector wav = new Vector();
            Vector midi = new Vector();
            Vector fixtures = NativeFile.list("/media/");
            String[] paths = new String[fixtures.size()];
            fixtures.copyInto(paths);
            // Listing order is the file system's: sort for a repeatable run.
            for (int i = 1; i < paths.length; i++) {
                for (int j = i; j > 0 && paths[j - 1].compareTo(paths[j]) > 0; j--) {
                    String t = paths[j];
                    paths[j] = paths[j - 1];
                    paths[j - 1] = t;
                }
            }
            for (int i = 0; i < paths.length; i++) {
                if (paths[i].endsWith(".wav")) {
                    wav.addElement(readFile(paths[i]));
                } else if (paths[i].endsWith(".mid")) {
                    midi.addElement(readFile(paths[i]));
                }
            }
            Object[][] wavCases = WavFiles.cases();
            for (int i = 0; i < 8; i++) {
                wav.addElement(wavCases[i][1]);
            }
            midi.addElement(MidiFiles.song());
            Object[][] midiCases = MidiFiles.cases();
            for (int i = 7; i < 15; i++) {
                midi.addElement(midiCases[i][1]);
            }
            Object[][] toneCases = ToneSequences.CASES;
            System.out.println("fixtures from /media: " + fixtures.size() + ", bases: " + wav.size() + " WAV, "
                    + midi.size() + " MIDI, " + toneCases.length + " tone sequences");
            for (int i = 0; i < count; i++) {
                int family = i % 3;
                byte[] base = family == 0 ? (byte[]) wav.elementAt(next(wav.size()))
                        : family == 1 ? (byte[]) midi.elementAt(next(midi.size()))
                        : (byte[]) toneCases[next(toneCases.length)][1];
                run(base, family);
            }
        } catch (IOException e) {
            System.out.println("fixtures: IOException " + e.getMessage());
        }
        int otherCount = inputs - formatErrors - clean;
        System.out.println("inputs " + inputs + ", read whole " + clean + ", format errors " + formatErrors
                + ", other exceptions " + otherCount + (otherCount == 0 ? "" : " " + others));
        for (int i = 0; i < firstOthers.size(); i++) {
            System.out.println("  " + firstOthers.elementAt(i));
        }
    }
}
