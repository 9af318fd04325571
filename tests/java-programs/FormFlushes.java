import com.vylo.midp.MIDPToolkit;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.UiAccess;
import javax.microedition.lcdui.game.GameCanvas;
import support.TestDisplay;

// Two flushes of a GameCanvas region in a row: form_flushes.sh reads the
// form window's trace after the title "flushing" for one copy of the region
// and then the deferred refresh of the whole Canvas. With
// -DFormFlushes.timed=true it says whether the two came within 40 ms.
public class FormFlushes implements Runnable {
    public void run() {
        new MIDPToolkit() {  // as for a MIDlet: the window's refresh reaches the Display
        };
        Display display = TestDisplay.start();
        Scene scene = new Scene();
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(scene);
        }
        pause(300);  // the first paint's blit and its refresh are over
        Graphics g = scene.graphics();
        g.setColor(0x2040C0);
        g.fillRect(10, 10, 20, 20);
        synchronized (UiAccess.getLCDUILock()) {
            scene.setTitle("flushing");
        }
        long start = System.currentTimeMillis();
        scene.flushGraphics(10, 10, 20, 20);
        scene.flushGraphics(10, 10, 20, 20);
        long took = System.currentTimeMillis() - start;
        pause(300);
        if ("true".equals(System.getProperty("FormFlushes.timed"))) {
            System.out.println(took < 40 ? "within 40 ms" : "slower than 40 ms");
        }
        System.out.println("flushed");
        System.exit(0);  // the event thread never ends by itself
    }

    private static void pause(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            throw new RuntimeException(e.toString());
        }
    }

    private static final class Scene extends GameCanvas {
        Scene() {
            super(false);
        }

        Graphics graphics() {
            return getGraphics();
        }
    }
}
