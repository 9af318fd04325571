import com.vylo.file.FileSystemRegistryImpl;
import com.vylo.io.NativeFile;
import com.vylo.media.MediaSupport;
import com.vylo.vm.NativeEventDispatcher;
import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

// Starts a prefetched WAV player and a prefetched MIDI player (the files
// bench/audio_latency.sh puts on the card "media") ten times each, a
// quarter second of silence apart, and prints the wall-clock time of each
// start() call: "audio: start KIND MILLIS".
public class AudioLatency implements Runnable, PlayerListener {
    boolean ended;

    public synchronized void playerUpdate(Player player, String event, Object data) {
        if (END_OF_MEDIA.equals(event)) {
            ended = true;
            notifyAll();
        }
    }

    synchronized void waitForEnd() throws InterruptedException {
        long end = System.currentTimeMillis() + 30000;
        while (!ended && System.currentTimeMillis() < end) {
            wait(100);
        }
        ended = false;
    }

    void starts(String kind, String name, String type) throws Exception {
        Player p = Manager.createPlayer(NativeFile.openInputStream("/media/" + name, 1), type);
        p.addPlayerListener(this);
        p.prefetch();
        for (int i = 0; i < 10; i++) {
            Thread.sleep(250);
            long at = System.currentTimeMillis();
            p.start();
            System.out.println("audio: start " + kind + " " + at);
            waitForEnd();
        }
        p.close();
    }

    public void run() {
        NativeEventDispatcher.getInstance().ensureThread();
        MediaSupport.startService();
        FileSystemRegistryImpl.start(true, 1);
        try {
            starts("wav", "click.wav", "audio/x-wav");
            starts("midi", "note.mid", "audio/midi");
        } catch (Exception e) {
            System.out.println("audio: failed " + e);
        }
        FileSystemRegistryImpl.stop();
        MediaSupport.stopService();
        System.exit(0);
    }
}
