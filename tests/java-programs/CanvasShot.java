import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.UiAccess;

// An application's Canvas made current on a Display started as the task
// manager starts one: its paint reaches the screen (canvas_shot.sh takes
// the shot). With -DCanvasShot.hold=true it stays until the window closes.
public class CanvasShot implements Runnable {
    private final Object lock = new Object();
    private boolean painted;

    public void run() {
        Display display = UiAccess.createDisplay(null, null);
        UiAccess.resetDisplayFlag(display);
        UiAccess.control(display, true);
        UiAccess.activate(display);
        synchronized (lock) {
            synchronized (UiAccess.getLCDUILock()) {
                display.setCurrent(new Picture());
            }
            while (!painted) {
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
        }
        System.out.println("painted");
        if ("true".equals(System.getProperty("CanvasShot.hold"))) {
            synchronized (lock) {  // until the window is closed
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
        }
        System.exit(0);  // the event thread never ends by itself
    }

    private final class Picture extends Canvas {
        protected void paint(Graphics g) {
            int w = getWidth();
            int h = getHeight();
            g.setColor(0xF0F0E0);
            g.fillRect(0, 0, w, h);
            g.setColor(0x2040C0);
            g.fillRect(10, 10, 100, 60);
            g.setColor(0xC02020);
            g.drawRect(120, 10, 100, 60);
            g.drawLine(0, h - 1, w - 1, 0);
            g.setColor(0x208020);
            g.fillArc(20, 90, 80, 80, 0, 270);
            g.drawRoundRect(120, 90, 100, 60, 20, 20);
            g.fillTriangle(130, 240, 220, 240, 175, 170);
            g.setColor(0);
            g.setFont(Font.getDefaultFont());
            g.drawString("Vylo Canvas", w / 2, 190, Graphics.TOP | Graphics.HCENTER);
            g.setStrokeStyle(Graphics.DOTTED);
            g.drawLine(10, h - 10, w - 10, h - 10);
            synchronized (lock) {
                painted = true;
                lock.notifyAll();
            }
        }
    }
}
