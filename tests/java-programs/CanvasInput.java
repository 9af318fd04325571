import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.UiAccess;
import com.vylo.midp.MIDPToolkit;

// A Canvas in the form window that prints what its callbacks receive: keys,
// the pen, commands and size changes (canvas_input.sh plays input to it).
// Its commands: Exit and "Screen 1" by default; with
// -DCanvasInput.commands=six, Exit, Back, OK and the screen commands
// "Full screen" (switches to full screen), "Remove Back" (removes Back while
// shown) and "Screen 3". With -DCanvasInput.hold=true it stays until killed.
public class CanvasInput implements Runnable {
    private final Object lock = new Object();
    private final Object held = new Object();
    private boolean painted;

    public void run() {
        new MIDPToolkit() {  // as for a MIDlet: the window's refresh reaches the Display
        };
        Display display = UiAccess.createDisplay(null, null);
        UiAccess.resetDisplayFlag(display);
        UiAccess.control(display, true);
        UiAccess.activate(display);
        Surface shown = new Surface();
        addCommands(shown, "six".equals(System.getProperty("CanvasInput.commands")));
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(shown);
        }
        synchronized (lock) {
            while (!painted) {
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
        }
        System.out.println("painted " + shown.getWidth() + "x" + shown.getHeight());
        if ("true".equals(System.getProperty("CanvasInput.hold"))) {
            synchronized (held) {
                try {
                    held.wait();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
        }
        System.exit(0);  // the event thread never ends by itself
    }

    private void addCommands(final Canvas c, boolean six) {
        final Command back = new Command("Back", Command.BACK, 1);
        final Command full = new Command("Full screen", Command.SCREEN, 1);
        final Command remove = new Command("Remove Back", Command.SCREEN, 2);
        c.addCommand(new Command("Exit", Command.EXIT, 1));
        if (six) {
            c.addCommand(back);
            c.addCommand(new Command("OK", Command.OK, 1));
            c.addCommand(full);
            c.addCommand(remove);
            c.addCommand(new Command("Screen 3", Command.SCREEN, 3));
        } else {
            c.addCommand(new Command("Screen 1", Command.SCREEN, 1));
        }
        c.setCommandListener(new CommandListener() {
            public void commandAction(Command cmd, Displayable d) {
                System.out.println("command " + (cmd == null ? "unknown" : cmd.getLabel()));
                if (cmd == full) {
                    c.setFullScreenMode(true);
                } else if (cmd == remove) {
                    c.removeCommand(back);
                }
            }
        });
    }

    private final class Surface extends Canvas {
        protected void paint(Graphics g) {
            g.setColor(0x3070B0);
            g.fillRect(0, 0, getWidth(), getHeight());
            synchronized (lock) {
                painted = true;
                lock.notifyAll();
            }
        }

        protected void keyPressed(int code) {
            System.out.println("pressed " + code);
        }

        protected void keyRepeated(int code) {
            System.out.println("repeated " + code);
        }

        protected void keyReleased(int code) {
            System.out.println("released " + code);
        }

        protected void pointerPressed(int x, int y) {
            System.out.println("pen pressed " + x + "," + y);
        }

        protected void pointerDragged(int x, int y) {
            System.out.println("pen dragged " + x + "," + y);
        }

        protected void pointerReleased(int x, int y) {
            System.out.println("pen released " + x + "," + y);
        }

        protected void sizeChanged(int w, int h) {
            System.out.println("sizeChanged " + w + "," + h);
        }
    }
}
