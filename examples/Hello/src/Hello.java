import java.util.Timer;
import java.util.TimerTask;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.midlet.MIDlet;

// Shows a greeting, says so on the console, and ends by itself after a few
// seconds or at once at its Exit command.
public class Hello extends MIDlet implements CommandListener {
    private static final long SHOWN_FOR_MS = 3000;

    private final Command exit = new Command("Exit", Command.EXIT, 1);
    private Timer timer;
    private boolean ended;

    protected void startApp() {
        if (timer != null) {
            return;  // resumed after a pause: already shown
        }
        Form form = new Form("Hello");
        form.append("Hello from Vylo!");
        form.addCommand(exit);
        form.setCommandListener(this);
        Display.getDisplay(this).setCurrent(form);
        System.out.println("Hello: shown");
        timer = new Timer();
        timer.schedule(new TimerTask() {
            public void run() {
                end("time is up");
            }
        }, SHOWN_FOR_MS);
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
        if (timer != null) {
            timer.cancel();
        }
    }

    public void commandAction(Command c, Displayable d) {
        if (c == exit) {
            end("Exit");
        }
    }

    // The timer and the Exit command may both come: the first one ends it.
    private synchronized void end(String why) {
        if (ended) {
            return;
        }
        ended = true;
        System.out.println("Hello: ended (" + why + ")");
        destroyApp(true);
        notifyDestroyed();
    }
}
