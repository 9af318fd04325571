import com.vylo.io.NativeFile;
import com.vylo.media.MediaSupport;
import com.vylo.vm.NativeEventDispatcher;
import java.io.ByteArrayInputStream;
import java.io.InputStream;
import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

// Another thread closes a playing WAV player, 40 times (or
// -DPlayerCloseRace.rounds=N, a longer race by hand), after waits that vary
// from none to most of the sound (PlayerCloseRace.home holds sox's WAV):
// every close ends the player, "closed" comes once, nothing hangs.
public class PlayerCloseRace implements Runnable, PlayerListener {
    static final int ROUNDS = rounds();

    static int rounds() {
        String rounds = System.getProperty("PlayerCloseRace.rounds");
        return rounds == null ? 40 : Integer.parseInt(rounds);
    }
    int closedEvents;
    int wrongCounts;
    Player current;

    public synchronized void playerUpdate(Player player, String event, Object data) {
        if (CLOSED.equals(event) && player == current) {
            closedEvents++;
            notifyAll();
        }
    }

    synchronized boolean waitForClosed() throws InterruptedException {
        long end = System.currentTimeMillis() + 30000;
        while (closedEvents == 0 && System.currentTimeMillis() < end) {
            wait(100);
        }
        return closedEvents > 0;
    }

    public void run() {
        NativeEventDispatcher.getInstance().ensureThread();
        MediaSupport.startService();
        int hung = 0;
        int others = 0;
        String firstOther = "";
        try {
            InputStream in = NativeFile.openInputStream("/media/race.wav", 1);
            byte[] buffer = new byte[8192];
            int n = 0;
            for (int r; (r = in.read(buffer, n, buffer.length - n)) > 0;) {
                n += r;
            }
            in.close();
            final byte[] wav = new byte[n];
            System.arraycopy(buffer, 0, wav, 0, n);
            for (int i = 0; i < ROUNDS; i++) {
                final Player p = Manager.createPlayer(new ByteArrayInputStream(wav), "audio/x-wav");
                synchronized (this) {
                    current = p;
                    closedEvents = 0;
                }
                p.addPlayerListener(this);
                final int wait = (i * 37) % 400;
                Thread closer = new Thread() {
                    public void run() {
                        try {
                            Thread.sleep(wait);
                        } catch (InterruptedException ignored) {
                            // Closes at once.
                        }
                        p.close();
                    }
                };
                closer.start();
                try {
                    p.start();
                } catch (Exception e) {
                    // The close came first: only IllegalStateException "CLOSED" may say so.
                    if (!(e instanceof IllegalStateException)) {
                        others++;
                        firstOther = e.toString();
                    }
                }
                closer.join();
                if (!waitForClosed()) {
                    hung++;
                }
                Thread.sleep(20);
                synchronized (this) {
                    if (closedEvents != 1 || p.getState() != Player.CLOSED) {
                        wrongCounts++;
                    }
                }
            }
        } catch (Exception e) {
            System.out.println("failed: " + e);
        }
        System.out.println(ROUNDS + " rounds: closes without \"closed\" " + hung + ", rounds without exactly one \"closed\" "
                + wrongCounts + ", other exceptions " + others + " " + firstOther);
        MediaSupport.stopService();
        // The event dispatcher's thread would keep the run alive.
        System.exit(0);
    }
}
