import com.vylo.file.FileSystemRegistryImpl;
import com.vylo.io.NativeFile;
import com.vylo.media.MediaSupport;
import com.vylo.vm.NativeEventDispatcher;
import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

// Plays the files of the card "media" that tests/tools/soundfont_check.sh
// makes: each MIDI file to its end, one after the other; or, when the card
// holds effect WAV files, the MIDI file and the effects started together,
// as a game starts its music and its sounds. One line per play: the file
// names and the events.
public class MidiBankPlayback implements Runnable, PlayerListener {
    final StringBuffer events = new StringBuffer();
    int ends;

    public synchronized void playerUpdate(Player player, String event, Object data) {
        if (END_OF_MEDIA.equals(event)) {
            ends++;
            events.append(events.length() == 0 ? "" : ", ").append(event);
            notifyAll();
        }
    }

    synchronized String waitForEnds(int n) throws InterruptedException {
        long end = System.currentTimeMillis() + 120000;
        while (ends < n && System.currentTimeMillis() < end) {
            wait(500);
        }
        String s = events.toString();
        events.setLength(0);
        ends = 0;
        return s;
    }

    Player open(String name, GatedStream gated) throws Exception {
        String type = name.endsWith(".mid") ? "audio/midi" : "audio/x-wav";
        Player p = Manager.createPlayer(gated != null ? (java.io.InputStream) gated
                : NativeFile.openInputStream("/media/" + name, 1), type);
        p.addPlayerListener(this);
        p.prefetch();
        return p;
    }

    // Together, the first effect comes through a gate three quarters of the
    // way in: it is started and held there, the others are started, then
    // the gate opens. Since the audio clock waits for a playing player that
    // has no bytes, they overlap whatever the time between the starts.
    static boolean gated(GatedStream[] gates) {
        for (int i = 0; i < gates.length; i++) {
            if (gates[i] != null) {
                return true;
            }
        }
        return false;
    }

    void play(String[] names) throws Exception {
        Player[] players = new Player[names.length];
        GatedStream[] gates = new GatedStream[names.length];
        StringBuffer line = new StringBuffer("play");
        for (int i = 0; i < names.length; i++) {
            if (names.length > 1 && names[i].endsWith(".wav") && !gated(gates)) {
                byte[] bytes = GatedStream.file("/media/" + names[i]);
                gates[i] = new GatedStream(bytes, bytes.length * 3 / 4);
            }
            players[i] = open(names[i], gates[i]);
            line.append(' ').append(names[i]);
        }
        for (int i = 0; i < names.length; i++) {
            if (gates[i] != null) {
                players[i].start();
                gates[i].awaitReached();
            }
        }
        for (int i = 0; i < names.length; i++) {
            if (gates[i] == null) {
                players[i].start();
            }
        }
        for (int i = 0; i < names.length; i++) {
            if (gates[i] != null) {
                gates[i].open();
            }
        }
        line.append(": ").append(waitForEnds(names.length));
        for (int i = 0; i < names.length; i++) {
            players[i].close();
        }
        System.out.println(line);
    }

    public void run() {
        NativeEventDispatcher.getInstance().ensureThread();
        MediaSupport.startService();
        FileSystemRegistryImpl.start(true, 1);
        try {
            String[] names = CardFiles.names("/media/");
            boolean together = false;
            for (int i = 0; i < names.length; i++) {
                together |= names[i].startsWith("effect-");
            }
            if (together) {
                play(names);
            } else {
                for (int i = 0; i < names.length; i++) {
                    play(new String[] {names[i]});
                }
            }
        } catch (Exception e) {
            System.out.println("failed: " + e);
        }
        FileSystemRegistryImpl.stop();
        MediaSupport.stopService();
        // The event dispatcher's thread would keep the run alive.
        System.exit(0);
    }
}
