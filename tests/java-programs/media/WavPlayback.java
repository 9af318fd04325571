import com.vylo.file.FileSystemRegistryImpl;
import com.vylo.io.NativeFile;
import com.vylo.media.MediaSupport;
import com.vylo.vm.NativeEventDispatcher;
import java.io.IOException;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

// Plays the WAV files of the card "media" (tests/tools/wav_player_check.sh
// makes them with sox and sets the audio output to WAV files), each through
// createPlayer(stream, "audio/x-wav") and through its "file:" locator; the
// first file also three times with setLoopCount(3), and once with a stop
// and a start in the middle; then Manager.playTone(69, 1000, 100). One line per play, in the order of the native
// players (so of the output files): the duration and the events.
public class WavPlayback implements Runnable, PlayerListener {
    final StringBuffer events = new StringBuffer();
    int ends;

    public synchronized void playerUpdate(Player player, String event, Object data) {
        events.append(events.length() == 0 ? "" : ", ").append(event);
        if (data instanceof Long) {
            events.append(' ').append(data);
        }
        if (END_OF_MEDIA.equals(event)) {
            ends++;
        }
        notifyAll();
    }

    synchronized void waitForEnds(int n) throws InterruptedException {
        long end = System.currentTimeMillis() + 120000;
        while (ends < n && System.currentTimeMillis() < end) {
            wait(500);
        }
    }

    synchronized void waitFor(String event) throws InterruptedException {
        long end = System.currentTimeMillis() + 30000;
        while (events.toString().indexOf(event) < 0 && System.currentTimeMillis() < end) {
            wait(100);
        }
    }

    synchronized String take() {
        String s = events.toString();
        events.setLength(0);
        ends = 0;
        return s;
    }

    void play(String name, String mode) throws IOException, MediaException, InterruptedException {
        Player p;
        // Stopped and started again while it holds at a gate halfway.
        GatedStream gated = null;
        if (mode.equals("stopstart")) {
            byte[] bytes = GatedStream.file("/media/" + name);
            gated = new GatedStream(bytes, bytes.length / 2);
            p = Manager.createPlayer(gated, "audio/x-wav");
        } else if (mode.equals("file")) {
            p = Manager.createPlayer("file:///media/" + name);
        } else {
            p = Manager.createPlayer(NativeFile.openInputStream("/media/" + name, 1), "audio/x-wav");
        }
        p.addPlayerListener(this);
        int loops = mode.equals("loop3") ? 3 : 1;
        if (loops > 1) {
            p.setLoopCount(loops);
        }
        p.realize();
        String duration = "duration " + p.getDuration();
        p.start();
        if (gated != null) {
            waitFor("started");
            gated.awaitReached();
            p.stop();
            gated.open();
            p.start();
        }
        waitForEnds(loops);
        Thread.sleep(200);
        String state = "state " + p.getState();
        p.close();
        waitFor("closed");
        System.out.println("play " + name + " " + mode + ": " + duration + ", " + state + ", events: " + take());
    }

    public void run() {
        NativeEventDispatcher.getInstance().ensureThread();
        MediaSupport.startService();
        FileSystemRegistryImpl.start(true, 1);
        try {
            String[] names = CardFiles.names("/media/");
            for (int i = 0; i < names.length; i++) {
                play(names[i], "stream");
                play(names[i], "file");
            }
            play(names[0], "loop3");
            play(names[0], "stopstart");
            // A second at 440 Hz that plays on by itself.
            Manager.playTone(69, 1000, 100);
            Thread.sleep(3000);
            System.out.println("tone 69 1000 100");
        } catch (Exception e) {
            System.out.println("failed: " + e);
        }
        FileSystemRegistryImpl.stop();
        MediaSupport.stopService();
        // The event dispatcher's thread would keep the run alive.
        System.exit(0);
    }
}
