import java.util.Timer;
import java.util.TimerTask;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Graphics;

// A program's own subclasses of the library's abstract classes call the
// methods they inherit, which call the library's package-private ones
// through the subclass's method table. Run from a JAR, the table of a
// loaded class must take those methods from the library.
public class LibrarySubclasses implements Runnable {
    public void run() {
        Command exit = new Command("Exit", Command.EXIT, 1);
        CommandListener listener = new CommandListener() {
            public void commandAction(Command c, Displayable d) {
            }
        };

        Canvas canvas = new Canvas() {
            protected void paint(Graphics g) {
            }
        };
        canvas.addCommand(exit);
        canvas.setCommandListener(listener);
        canvas.setTitle("Keys");
        System.out.println("Canvas: title " + canvas.getTitle() + ", shown " + canvas.isShown());
        canvas.removeCommand(exit);

        CustomItem item = new CustomItem("Item") {
            protected int getMinContentWidth() {
                return 10;
            }

            protected int getMinContentHeight() {
                return 10;
            }

            protected int getPrefContentWidth(int height) {
                return 20;
            }

            protected int getPrefContentHeight(int width) {
                return 20;
            }

            protected void paint(Graphics g, int w, int h) {
            }
        };
        item.addCommand(exit);
        item.setLabel("Renamed");
        item.setLayout(CustomItem.LAYOUT_CENTER);
        System.out.println("CustomItem: label " + item.getLabel() + ", layout " + item.getLayout());

        final Object done = new Object();
        final boolean[] ran = new boolean[1];
        TimerTask task = new TimerTask() {
            public void run() {
                synchronized (done) {
                    ran[0] = true;
                    done.notifyAll();
                }
            }
        };
        Timer timer = new Timer();
        synchronized (done) {
            timer.schedule(task, 10);
            long end = System.currentTimeMillis() + 10000;
            while (!ran[0] && System.currentTimeMillis() < end) {
                try {
                    done.wait(1000);
                } catch (InterruptedException e) {
                    break;
                }
            }
        }
        timer.cancel();
        System.out.println("TimerTask: ran " + ran[0] + ", cancel after the run " + task.cancel());
    }
}
