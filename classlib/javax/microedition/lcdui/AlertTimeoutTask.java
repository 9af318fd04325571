package javax.microedition.lcdui;

import com.vylo.midp.lcdui.CancellableTask;

// The end of a timed Alert, run once on the display event loop: its first
// command goes to its command listener as if the user had picked it.
final class AlertTimeoutTask implements CancellableTask {
    private final Alert alert;

    AlertTimeoutTask(Alert alert) {
        this.alert = alert;
    }

    public void run() {
        Command first;
        synchronized (Display.LCDUI_LOCK) {
            first = alert.getCommand(0);  // never empty: DISMISS_COMMAND stands in
        }
        alert.deliverCommand(first);
        synchronized (Display.LCDUI_LOCK) {
            alert.tellDismissed(true);
        }
    }

    public void cancelled() {
    }
}
