import com.vylo.file.FileSystemRegistryImpl;
import com.vylo.io.NativeFile;
import com.vylo.media.MediaSupport;
import com.vylo.vm.NativeEventDispatcher;
import javax.microedition.media.Control;
import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;
import javax.microedition.media.control.MetaDataControl;
import javax.microedition.media.control.StopTimeControl;
import javax.microedition.media.control.ToneControl;
import javax.microedition.media.control.VolumeControl;

// Plays through the controls into WAV files that
// tests/tools/controls_check.sh measures with sox: the card's
// "sine.wav" at levels 100 and 50, muted halfway, stopped by a stop time of
// 500 ms and by one already passed; then a tone sequence set by ToneControl.
// One line per play, in the order of the output files; then the metadata
// and the controls of the card's "named.wav". With the media debug property
// set only the 500 ms stop runs, for its trace.
public class MediaControlPlays implements Runnable, PlayerListener {
    final StringBuffer events = new StringBuffer();

    public synchronized void playerUpdate(Player player, String event, Object data) {
        events.append(events.length() == 0 ? "" : ", ").append(event);
        if (data instanceof Long) {
            events.append(' ').append(data);
        }
        notifyAll();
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
        return s;
    }

    Player open(String name) throws Exception {
        Player p = Manager.createPlayer(NativeFile.openInputStream("/media/" + name, 1), "audio/x-wav");
        p.addPlayerListener(this);
        p.realize();
        return p;
    }

    static void waitForMediaTime(Player p, long t) throws InterruptedException {
        long end = System.currentTimeMillis() + 30000;
        while (p.getMediaTime() < t && System.currentTimeMillis() < end) {
            Thread.sleep(10);
        }
    }

    void finish(String line, Player p) throws InterruptedException {
        p.close();
        waitFor("closed");
        System.out.println(line + "; events: " + take());
    }

    void atLevel(int level) throws Exception {
        Player p = open("sine.wav");
        p.prefetch();
        VolumeControl v = (VolumeControl) p.getControl("VolumeControl");
        int set = v.setLevel(level);
        p.start();
        waitFor("endOfMedia");
        finish("level " + set, p);
    }

    void mutedHalfway() throws Exception {
        Player p = open("sine.wav");
        p.start();
        waitForMediaTime(p, 1000000);
        ((VolumeControl) p.getControl("VolumeControl")).setMute(true);
        long at = p.getMediaTime();
        waitFor("endOfMedia");
        finish("muted at " + at, p);
    }

    void stopTime500() throws Exception {
        Player p = open("sine.wav");
        ((StopTimeControl) p.getControl("StopTimeControl")).setStopTime(500000);
        p.start();
        waitFor("stoppedAtTime");
        Thread.sleep(300);
        String state = "state " + p.getState();
        finish("stop time 500000, " + state, p);
    }

    void stopTimePassed() throws Exception {
        Player p = open("sine.wav");
        p.start();
        waitForMediaTime(p, 300000);
        long at = p.getMediaTime();
        ((StopTimeControl) p.getControl("StopTimeControl")).setStopTime(100000);
        waitFor("stoppedAtTime");
        finish("stop time 100000 set at " + at, p);
    }

    // C4, E4 and G4 at 120 beats per minute: 500, 500 and 1000 ms.
    static final byte[] SEQUENCE = {ToneControl.VERSION, 1, ToneControl.TEMPO, 30, 60, 16, 64, 16, 67, 32};

    void toneSequence() throws Exception {
        Player p = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
        p.addPlayerListener(this);
        p.realize();
        ((ToneControl) p.getControl("ToneControl")).setSequence(SEQUENCE);
        long duration = p.getDuration();
        p.start();
        waitFor("endOfMedia");
        finish("tone sequence, duration " + duration, p);
    }

    void metadata() throws Exception {
        Player p = open("named.wav");
        MetaDataControl meta = (MetaDataControl) p.getControl("MetaDataControl");
        System.out.println("metadata title: " + meta.getKeyValue(MetaDataControl.TITLE_KEY));
        try {
            meta.getKeyValue("composer");
        } catch (IllegalArgumentException e) {
            System.out.println("metadata composer: " + e.getMessage());
        }
        Control[] all = p.getControls();
        StringBuffer names = new StringBuffer();
        for (int i = 0; i < all.length; i++) {
            names.append(i == 0 ? "" : ", ");
            names.append(all[i] instanceof MetaDataControl ? "metadata" : all[i] instanceof StopTimeControl
                    ? "stop time" : all[i] instanceof VolumeControl ? "volume" : "other");
        }
        System.out.println("controls: " + names);
        p.close();
    }

    public void run() {
        NativeEventDispatcher.getInstance().ensureThread();
        MediaSupport.startService();
        FileSystemRegistryImpl.start(true, 1);
        try {
            if ("true".equals(System.getProperty("com.vylo.media.debug"))) {
                stopTime500();
            } else {
                atLevel(100);
                atLevel(50);
                mutedHalfway();
                stopTime500();
                stopTimePassed();
                toneSequence();
                metadata();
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
