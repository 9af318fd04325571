import com.vylo.io.BinaryInputStream;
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
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

// Damaged and hostile media driven through the engines as a player does
// (metadata, open, prefetch, start until the end, a second start): each case
// ends in NativeMediaException or plays to its end; any other exception is
// a fault. The WAV and MIDI bases are the real files of /media/. The run's
// content limit is 64K (MediaEngineDamage.args).
public class MediaEngineDamage implements Runnable, EngineListener, MetadataListener {
    static final String WAV = "audio/x-wav";
    static final String MIDI = "audio/midi";
    static final String TONE = "audio/x-tone-seq";

    final StringBuffer events = new StringBuffer();
    int ends;

    public synchronized void engineEvent(NativePlayerEngine engine, int kind, Object data) {
        events.append(kind == NativePlayerEngine.EVENT_END_OF_MEDIA ? " end" : " kind" + kind);
        if (kind == NativePlayerEngine.EVENT_END_OF_MEDIA) {
            ends++;
            notifyAll();
        }
    }

    public void addMetadataItem(MetadataItem item) {
    }

    synchronized boolean awaitEnds(int count) throws InterruptedException {
        long deadline = System.currentTimeMillis() + 60000;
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
        ends = 0;
    }

    // A one-pass stream that does not tell its length.
    static final class OnePass extends InputStream {
        final byte[] bytes;
        int at;

        OnePass(byte[] bytes) {
            this.bytes = bytes;
        }

        public int read() {
            return at < bytes.length ? bytes[at++] & 0xff : -1;
        }
    }

    static MediaParser parserFor(String type) {
        MediaParser p = WAV.equals(type) ? (MediaParser) new WavFileParser()
                : MIDI.equals(type) ? (MediaParser) new MidiFileParser() : new ToneSequenceSynth();
        p.contentType = type;
        return p;
    }

    // Plays once, and again when asked; the events, or the failure.
    String drive(String type, InputStream in, int declaredLength, boolean again) {
        NativePlayerEngine engine = MediaSupport.createEngine(type);
        clear();
        try {
            MediaParser source = parserFor(type);
            source.setStream(in, type, declaredLength);
            engine.setSource(source);
            engine.setListener(this);
            engine.attachMetadataListener(this);
            engine.parseSource();
            engine.open();
            engine.prefetch();
            engine.start();
            boolean inTime = awaitEnds(1);
            if (inTime && again) {
                engine.start();
                inTime = awaitEnds(2);
            }
            return "played, events" + events + (inTime ? "" : " timeout");
        } catch (NativeMediaException e) {
            return "NativeMediaException " + e.getMessage();
        } catch (Exception e) {
            return "unexpected " + e;
        } finally {
            try {
                engine.close();
            } catch (NativeMediaException e) {
                System.out.println("close: NativeMediaException " + e.getMessage());
            }
            engine.releaseData();
        }
    }

    void check(String what, String type, byte[] bytes) {
        System.out.println(what + ": " + drive(type, new ByteArrayInputStream(bytes), -1, false));
    }

    static byte[] file(String path) throws IOException {
        BinaryInputStream in = NativeFile.openInputStream(path, 1);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] chunk = new byte[1024];
        for (int n; (n = in.read(chunk, 0, chunk.length)) > 0;) {
            out.write(chunk, 0, n);
        }
        in.close();
        return out.toByteArray();
    }

    static byte[] cut(byte[] b, int length) {
        byte[] c = new byte[length];
        System.arraycopy(b, 0, c, 0, length);
        return c;
    }

    static void putInt(byte[] b, int at, int v) {
        b[at] = (byte) v;
        b[at + 1] = (byte) (v >> 8);
        b[at + 2] = (byte) (v >> 16);
        b[at + 3] = (byte) (v >> 24);
    }

    static byte[] join(byte[] a, byte[] b) {
        byte[] c = new byte[a.length + b.length];
        System.arraycopy(a, 0, c, 0, a.length);
        System.arraycopy(b, 0, c, a.length, b.length);
        return c;
    }

    // A WAV of the given chunks (each id, declared size, body).
    static byte[] riff(Object[] chunks) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] word = new byte[4];
        for (int i = 0; i < chunks.length; i += 3) {
            out.write(((String) chunks[i]).getBytes(), 0, 4);
            putInt(word, 0, ((Integer) chunks[i + 1]).intValue());
            out.write(word, 0, 4);
            byte[] body = (byte[]) chunks[i + 2];
            out.write(body, 0, body.length);
        }
        byte[] body = out.toByteArray();
        byte[] head = new byte[12];
        System.arraycopy("RIFF".getBytes(), 0, head, 0, 4);
        putInt(head, 4, body.length + 4);
        System.arraycopy("WAVE".getBytes(), 0, head, 8, 4);
        return join(head, body);
    }

    // Mono 8-bit at the rate, in fmtSize bytes.
    static byte[] fmt(int fmtSize, int rate) {
        byte[] full = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 8, 0};
        putInt(full, 4, rate);
        putInt(full, 8, rate);
        byte[] f = new byte[fmtSize];
        System.arraycopy(full, 0, f, 0, Math.min(fmtSize, full.length));
        return f;
    }

    static byte[] fmt(int fmtSize) {
        return fmt(fmtSize, 8000);
    }

    static byte[] samples(int n) {
        byte[] s = new byte[n];
        for (int i = 0; i < n; i++) {
            s[i] = (byte) (128 + (i % 16 < 8 ? 40 : -40));
        }
        return s;
    }

    // A valid MIDI file of about size bytes: one track of notes.
    static byte[] bigMidi(int size) {
        ByteArrayOutputStream track = new ByteArrayOutputStream();
        while (track.size() < size) {
            byte[] notes = {0, (byte) 0x90, 60, 100, 1, (byte) 0x80, 60, 0};
            track.write(notes, 0, notes.length);
        }
        byte[] end = {0, (byte) 0xFF, 0x2F, 0};
        track.write(end, 0, end.length);
        return midiOf(track.toByteArray());
    }

    // A format 0 MIDI file of one track with this body.
    static byte[] midiOf(byte[] body) {
        byte[] head = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 0};
        head[18] = (byte) (body.length >> 24);
        head[19] = (byte) (body.length >> 16);
        head[20] = (byte) (body.length >> 8);
        head[21] = (byte) body.length;
        return join(head, body);
    }

    // Sixteen MIDI engines prefetched and held; the seventeenth's prefetch.
    String seventeenth(byte[] midi) {
        NativePlayerEngine[] held = new NativePlayerEngine[17];
        String result = "prefetched";
        try {
            for (int i = 0; i < held.length; i++) {
                held[i] = MediaSupport.createEngine(MIDI);
                MediaParser source = parserFor(MIDI);
                source.setStream(new ByteArrayInputStream(midi), MIDI, -1);
                held[i].setSource(source);
                held[i].parseSource();
                held[i].open();
                held[i].prefetch();
            }
        } catch (NativeMediaException e) {
            result = "NativeMediaException " + e.getMessage();
        } catch (IOException e) {
            result = "unexpected " + e;
        } finally {
            for (int i = 0; i < held.length && held[i] != null; i++) {
                try {
                    held[i].close();
                } catch (NativeMediaException e) {
                    System.out.println("close: NativeMediaException " + e.getMessage());
                }
                held[i].releaseData();
            }
        }
        return result;
    }

    static final int RACES = 40;

    // Another thread closes a playing WAV engine at a different moment each
    // time; the engine must then open again (its reader thread is gone).
    String closeRace(byte[] wav) throws IOException, InterruptedException {
        for (int i = 0; i < RACES; i++) {
            final NativePlayerEngine engine = MediaSupport.createEngine(WAV);
            final int delay = i * 37 % 400;
            try {
                MediaParser source = parserFor(WAV);
                source.setStream(new ByteArrayInputStream(wav), WAV, -1);
                engine.setSource(source);
                engine.attachMetadataListener(this);
                engine.start();
                Thread closer = new Thread() {
                    public void run() {
                        try {
                            Thread.sleep(delay);
                            engine.close();
                        } catch (Exception e) {
                            System.out.println("close: " + e);
                        }
                    }
                };
                closer.start();
                closer.join();
                if (engine.getState() != NativePlayerEngine.UNREALIZED) {
                    return "state " + engine.getState() + " after close " + i;
                }
                engine.prefetch();
                engine.close();
            } catch (NativeMediaException e) {
                return "close " + i + ": NativeMediaException " + e.getMessage();
            }
        }
        return RACES + " closes, each engine opened again after";
    }

    public void run() {
        MediaSupport.startService();
        try {
            byte[] tiny = file("/media/tiny8.wav");
            byte[] tune = file("/media/tune.mid");
            Integer four = new Integer(4);

            byte[] rifx = cut(tiny, tiny.length);
            rifx[3] = 'X';
            check("wav RIFX", WAV, rifx);
            check("wav fmt of 14 bytes", WAV, riff(new Object[] {"fmt ", new Integer(14), fmt(14),
                "data", new Integer(64), samples(64)}));
            check("wav data before fmt", WAV, riff(new Object[] {"data", new Integer(64), samples(64),
                "fmt ", new Integer(16), fmt(16)}));
            check("wav without data", WAV, riff(new Object[] {"fmt ", new Integer(16), fmt(16)}));
            check("wav chunk past the end", WAV, riff(new Object[] {"fmt ", new Integer(16), fmt(16),
                "junk", new Integer(5000), samples(8)}));
            check("wav cut in its data", WAV, cut(tiny, 44 + 100));
            // Read whole at open, the damage shows there; past the first
            // chunk it shows on the reader thread as the end of the data.
            int[] lengths = {800, 30000};
            for (int i = 0; i < lengths.length; i++) {
                int n = lengths[i];
                byte[] trailing = riff(new Object[] {"fmt ", new Integer(16), fmt(16, 22050), "data",
                    new Integer(n), samples(n), "LIST", new Integer(4000), "INFOINAM".getBytes(), "junk", four,
                    samples(4)});
                System.out.println("wav of " + n + " bytes with damaged chunks after its data, started twice: "
                        + drive(WAV, new ByteArrayInputStream(trailing), -1, true));
            }

            byte[] garbage = new byte[40];
            for (int i = 0; i < garbage.length; i++) {
                garbage[i] = (byte) (i * 37 + 11);
            }
            System.arraycopy("MThd".getBytes(), 0, garbage, 0, 4);
            check("midi MThd then garbage", MIDI, garbage);
            check("midi cut in its track", MIDI, cut(tune, tune.length / 2));
            byte[] noTrack = cut(tune, 14);
            check("midi header alone", MIDI, noTrack);
            System.out.println("midi declared 2147483647 bytes: "
                    + drive(MIDI, new ByteArrayInputStream(tune), 2147483647, false));
            byte[] big = bigMidi(70000);
            System.out.println("midi of " + big.length + " bytes in a one-pass stream: "
                    + drive(MIDI, new OnePass(big), -1, false));
            System.out.println("midi of " + tune.length + " bytes in a one-pass stream: "
                    + drive(MIDI, new OnePass(tune), -1, false));

            // Refused by the player itself, each saying why.
            byte[] format2 = bigMidi(16);
            format2[9] = 2;
            check("midi format 2", MIDI, format2);
            byte[] delta = {(byte) 0xFF, (byte) 0xFF, (byte) 0xFF, 0x7F, (byte) 0x90, 60, 100, 0, (byte) 0xFF, 0x2F, 0};
            check("midi delta 0x0fffffff", MIDI, midiOf(delta));
            System.out.println("17th player: " + seventeenth(tune));

            System.out.println("close race: " + closeRace(riff(new Object[] {"fmt ", new Integer(16),
                fmt(16, 22050), "data", new Integer(22050), samples(22050)})));

            check("tone version 2", TONE, new byte[] {-2, 2, 69, 64});
            check("tone cut in a note", TONE, new byte[] {-2, 1, 69});
            check("tone note 128", TONE, new byte[] {-2, 1, (byte) 128, 8});
            check("tone block never ended", TONE, new byte[] {-2, 1, -5, 0, 60, 8});
        } catch (IOException e) {
            System.out.println("IOException " + e.getMessage());
        } catch (InterruptedException e) {
            System.out.println("InterruptedException");
        }
        MediaSupport.stopService();
        // The event dispatcher's thread would keep the run alive.
        System.exit(0);
    }
}
