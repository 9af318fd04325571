import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import com.vylo.midp.MIDPToolkit;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.UiAccess;

// An application's Canvas made current on a Display started as the task
// manager starts one: its paint reaches the screen with its title and
// commands (canvas_shot.sh takes the shots). With -DCanvasShot.hold=true it
// stays until the window closes; -DCanvasShot.commands=N gives it N
// commands, -DCanvasShot.long=true a title and a label of 100,000
// characters; -DCanvasShot.full=on switches it to full screen after its
// first paint, =both to full screen and back. Each command chosen is printed.
public class CanvasShot implements Runnable {
    private final Object lock = new Object();
    private final Object held = new Object();  // paints do not wake the holding wait
    private boolean painted;
    private Canvas shown;

    public void run() {
        new MIDPToolkit() {  // as for a MIDlet: the window's refresh reaches the Display
        };
        Display display = UiAccess.createDisplay(null, null);
        UiAccess.resetDisplayFlag(display);
        UiAccess.control(display, true);
        UiAccess.activate(display);
        shown = picture();
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(shown);
        }
        waitForPaint();
        String full = System.getProperty("CanvasShot.full");
        if (full != null) {
            switchFullScreen(true);
            if (full.equals("both")) {
                switchFullScreen(false);
            }
        }
        System.out.println("painted");
        if ("true".equals(System.getProperty("CanvasShot.hold"))) {
            synchronized (held) {  // until the window is closed
                try {
                    held.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
        }
        System.exit(0);  // the event thread never ends by itself
    }

    private void switchFullScreen(boolean on) {
        synchronized (lock) {
            painted = false;
        }
        shown.setFullScreenMode(on);
        waitForPaint();
    }

    private void waitForPaint() {
        synchronized (lock) {
            while (!painted) {
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
            painted = false;
        }
    }

    private Canvas picture() {
        Picture p = new Picture();
        String count = System.getProperty("CanvasShot.commands");
        int commands = count == null ? 2 : Integer.parseInt(count);
        if ("true".equals(System.getProperty("CanvasShot.long"))) {
            StringBuffer text = new StringBuffer();
            while (text.length() < 100000) {
                text.append("Long text ");
            }
            p.setTitle(text.toString());
            p.addCommand(new Command(text.toString(), Command.SCREEN, 1));
        } else {
            p.setTitle("Canvas shot");
            p.addCommand(new Command("Exit", Command.EXIT, 1));
            for (int i = 1; i < commands; i++) {
                p.addCommand(new Command("Command " + i, Command.SCREEN, i));
            }
        }
        p.setCommandListener(new CommandListener() {
            public void commandAction(Command c, Displayable d) {
                System.out.println("command " + (c == null ? "unknown" : c.getLabel()));
            }
        });
        return p;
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
