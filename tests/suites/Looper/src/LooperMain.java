import java.io.ByteArrayInputStream;

import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;
import javax.microedition.midlet.MIDlet;

// Plays a square wave of its own WAV bytes over and over, until the
// runtime ends it; the player is left for the runtime to close.
public class LooperMain extends MIDlet implements PlayerListener {
    private static final int RATE = 8000;

    private Player player;
    private boolean started;

    protected void startApp() {
        try {
            player = Manager.createPlayer(new ByteArrayInputStream(wave(RATE / 2)), "audio/x-wav");
            player.addPlayerListener(this);
            player.setLoopCount(-1);
            player.start();
        } catch (Exception e) {
            System.out.println("Looper cannot play: " + e);
            notifyDestroyed();
        }
    }

    public void playerUpdate(Player p, String event, Object data) {
        // Each loop starts again: the first start is said.
        if (event == PlayerListener.STARTED && !started) {
            started = true;
            System.out.println("Looper playing");
        }
    }

    // A 16-bit mono WAV file of 400 Hz, frames long.
    private static byte[] wave(int frames) {
        byte[] b = new byte[44 + frames * 2];
        put(b, 0, "RIFF");
        le(b, 4, 36 + frames * 2, 4);
        put(b, 8, "WAVEfmt ");
        le(b, 16, 16, 4);
        le(b, 20, 1, 2);
        le(b, 22, 1, 2);
        le(b, 24, RATE, 4);
        le(b, 28, RATE * 2, 4);
        le(b, 32, 2, 2);
        le(b, 34, 16, 2);
        put(b, 36, "data");
        le(b, 40, frames * 2, 4);
        for (int i = 0; i < frames; i++) {
            le(b, 44 + i * 2, (i / 10) % 2 == 0 ? 8000 : -8000, 2);
        }
        return b;
    }

    private static void put(byte[] b, int at, String text) {
        for (int i = 0; i < text.length(); i++) {
            b[at + i] = (byte) text.charAt(i);
        }
    }

    private static void le(byte[] b, int at, int value, int bytes) {
        for (int i = 0; i < bytes; i++) {
            b[at + i] = (byte) (value >> (8 * i));
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
