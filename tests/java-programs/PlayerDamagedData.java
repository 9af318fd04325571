import com.vylo.io.NativeFile;
import com.vylo.media.CoreBasicPlayer;
import com.vylo.media.MediaSupport;
import com.vylo.vm.NativeEventDispatcher;
import java.io.ByteArrayInputStream;
import java.io.InputStream;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

// Damaged media given to players: each case goes through createPlayer,
// realize, prefetch and start and must fail, when it fails, with a
// MediaException only, the player in the state its step leaves (closed
// after realize, unchanged after prefetch) and an "error" event; data that
// plays must reach its end. The WAV and MIDI files are sox's and the MIDI
// tools' (PlayerDamagedData.home), cut or spoilt here. A sound WAV that
// finds no free native player fails at prefetch.
public class PlayerDamagedData implements Runnable, PlayerListener {
    final StringBuffer events = new StringBuffer();

    public synchronized void playerUpdate(Player player, String event, Object data) {
        events.append(events.length() == 0 ? "" : ", ").append(event);
        if (!(data instanceof Long)) {
            events.append(' ').append(data);
        }
        notifyAll();
    }

    synchronized String waitFor(String event) throws InterruptedException {
        long end = System.currentTimeMillis() + 30000;
        while (events.toString().indexOf(event) < 0 && System.currentTimeMillis() < end) {
            wait(100);
        }
        String s = events.toString();
        events.setLength(0);
        return s;
    }

    static byte[] read(String path) throws Exception {
        InputStream in = NativeFile.openInputStream(path, 1);
        byte[] buffer = new byte[65536];
        int n = 0;
        for (int r; (r = in.read(buffer, n, buffer.length - n)) > 0;) {
            n += r;
        }
        in.close();
        byte[] b = new byte[n];
        System.arraycopy(buffer, 0, b, 0, n);
        return b;
    }

    static byte[] cut(byte[] b, int n) {
        byte[] c = new byte[n];
        System.arraycopy(b, 0, c, 0, n);
        return c;
    }

    static byte[] spoil(byte[] b, int at, byte[] with) {
        byte[] c = new byte[b.length];
        System.arraycopy(b, 0, c, 0, b.length);
        System.arraycopy(with, 0, c, at, with.length);
        return c;
    }

    static byte[] join(byte[] a, byte[] b) {
        byte[] c = new byte[a.length + b.length];
        System.arraycopy(a, 0, c, 0, a.length);
        System.arraycopy(b, 0, c, a.length, b.length);
        return c;
    }

    static byte[] le32(int v) {
        return new byte[] {(byte) v, (byte) (v >> 8), (byte) (v >> 16), (byte) (v >> 24)};
    }

    // declared: the length the player is told (-1 through Manager).
    void run(String name, String type, byte[] data, int declared) throws InterruptedException {
        StringBuffer line = new StringBuffer(name + ": ");
        Player p = null;
        String step = "createPlayer";
        try {
            if (declared == -1) {
                p = Manager.createPlayer(new ByteArrayInputStream(data), type);
            } else {
                CoreBasicPlayer c = MediaSupport.createPlayer(type, null, false);
                c.setStream(new ByteArrayInputStream(data), declared);
                p = c;
            }
            p.addPlayerListener(this);
            synchronized (this) {
                events.setLength(0);
            }
            step = "realize";
            p.realize();
            step = "prefetch";
            p.prefetch();
            step = "start";
            p.start();
            line.append("plays: ").append(waitFor("endOfMedia"));
        } catch (MediaException e) {
            line.append("MediaException at ").append(step).append(" (").append(e.getMessage()).append(")");
            if (p != null) {
                line.append(", state ").append(p.getState()).append(", events: ").append(waitFor("error"));
            }
        } catch (Throwable t) {
            line.append("WRONG: ").append(t).append(" at ").append(step);
        }
        if (p != null && p.getState() != Player.CLOSED) {
            p.close();
            line.append("; closed: ").append(waitFor("closed"));
        }
        System.out.println(line);
    }

    // With every native player taken, a WAV player still realizes but cannot
    // prefetch: the failure leaves it REALIZED. The native side keeps 16.
    void runWithoutFreePlayer(byte[] wav) throws Exception {
        Player[] held = new Player[16];
        for (int i = 0; i < held.length; i++) {
            held[i] = Manager.createPlayer(new ByteArrayInputStream(wav), "audio/x-wav");
            held[i].realize();
        }
        run("WAV with every native player taken", "audio/x-wav", wav, -1);
        for (int i = 0; i < held.length; i++) {
            held[i].close();
        }
    }

    public void run() {
        NativeEventDispatcher.getInstance().ensureThread();
        MediaSupport.startService();
        try {
            byte[] wav = read("/media/tone16.wav");
            byte[] midi = read("/media/tune.mid");
            byte[] garbage = new byte[200];
            for (int i = 0; i < garbage.length; i++) {
                garbage[i] = (byte) (i * 37 + 11);
            }
            run("sox WAV whole", "audio/x-wav", wav, -1);
            run("WAV cut in its data", "audio/x-wav", cut(wav, wav.length / 2), -1);
            run("WAV cut in its header", "audio/x-wav", cut(wav, 30), -1);
            run("WAV with RIFX", "audio/x-wav", spoil(wav, 0, "RIFX".getBytes()), -1);
            run("WAV as mu-law", "audio/x-wav", spoil(wav, 20, new byte[] {7, 0}), -1);
            run("WAV of 0 channels", "audio/x-wav", spoil(wav, 22, new byte[] {0, 0}), -1);
            run("WAV with a damaged trailing chunk", "audio/x-wav",
                join(spoil(wav, 4, le32(wav.length - 8 + 12)), join("junk".getBytes(), join(le32(500), new byte[4]))), -1);
            run("empty WAV", "audio/x-wav", new byte[0], -1);
            runWithoutFreePlayer(wav);
            run("MIDI whole", "audio/midi", midi, -1);
            run("MIDI declared 2147483647 long", "audio/midi", midi, 2147483647);
            run("MThd and garbage", "audio/midi", join(cut(midi, 4), garbage), -1);
            run("MIDI cut in its track", "audio/midi", cut(midi, midi.length - 10), -1);
            run("MIDI without MThd", "audio/midi", spoil(midi, 0, "MTrk".getBytes()), -1);
            run("tone sequence without version", "audio/x-tone-seq", new byte[] {-3, 30, 60, 8}, -1);
            run("tone sequence with a bad note", "audio/x-tone-seq", new byte[] {-2, 1, -3, 30, (byte) 200, 8}, -1);
            run("tone sequence cut", "audio/x-tone-seq", new byte[] {-2, 1, -3}, -1);
            run("good tone sequence", "audio/x-tone-seq", new byte[] {-2, 1, -3, 30, 69, 8}, -1);
        } catch (Exception e) {
            System.out.println("failed: " + e);
        }
        MediaSupport.stopService();
        // The event dispatcher's thread would keep the run alive.
        System.exit(0);
    }
}
