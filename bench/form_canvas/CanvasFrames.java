import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.UiAccess;
import com.vylo.midp.MIDPToolkit;

// A Canvas shown in the form window repainted as fast as it goes: each
// frame a repaint and serviceRepaints, so the paint, the copy into the
// look-and-feel's screen image and its hand-over to the form window all
// count. Prints frames per second over the seconds asked for (property
// vylo.bench.seconds, default 5) after one frame of warm-up.
public class CanvasFrames implements Runnable {
    private int frame;

    public void run() {
        new MIDPToolkit() {  // as for a MIDlet: the window's refresh reaches the Display
        };
        Display display = UiAccess.createDisplay(null, null);
        UiAccess.resetDisplayFlag(display);
        UiAccess.control(display, true);
        UiAccess.activate(display);
        Scene scene = new Scene();
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(scene);
        }
        scene.repaint();
        scene.serviceRepaints();
        String s = System.getProperty("vylo.bench.seconds");
        long seconds = s == null ? 5 : Long.parseLong(s);
        int first = frame;
        long start = System.currentTimeMillis();
        long end = start + seconds * 1000;
        long now;
        do {
            scene.repaint();
            scene.serviceRepaints();
            now = System.currentTimeMillis();
        } while (now < end);
        long ms = now - start;
        int frames = frame - first;
        long tenths = frames * 10000L / (ms == 0 ? 1 : ms);
        System.out.println("form canvas " + scene.getWidth() + "x" + scene.getHeight() + ": " + frames + " frames in "
                + ms + " ms, " + tenths / 10 + "." + tenths % 10 + " frames per second");
        System.exit(0);  // the event thread never ends by itself
    }

    private final class Scene extends Canvas {
        protected void paint(Graphics g) {
            int w = getWidth();
            int h = getHeight();
            int t = frame++;
            g.setColor(0x204060);
            g.fillRect(0, 0, w, h);
            for (int i = 0; i < 8; i++) {
                g.setColor(0x30 * i, 0xC0 - 0x10 * i, 0x80);
                int x = (t * (i + 1) * 3) % w;
                g.fillRect(x, i * h / 8, 40, h / 10);
            }
            g.setColor(0xFFFFFF);
            g.setFont(Font.getDefaultFont());
            g.drawString("frame " + t, w / 2, h / 2, Graphics.TOP | Graphics.HCENTER);
        }
    }
}
