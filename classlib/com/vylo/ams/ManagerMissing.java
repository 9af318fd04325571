package com.vylo.ams;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.midlet.MIDlet;

import com.vylo.util.I18nText;

// Runs in place of a manager class the runtime lacks: alert 145 saying why,
// as the runner shows for a MIDlet it cannot start, but timed, so that a run
// with nobody at the screen (headless) ends too. The run ends with it.
public final class ManagerMissing extends MIDlet implements CommandListener {
    static final int SHOWN_MILLIS = 5000;

    // The class that is missing; set before the run starts.
    static String managerClass;

    protected void startApp() {
        String reason = new ClassNotFoundException(managerClass).toString();
        Alert alert = new Alert(I18nText.text(49), I18nText.textArg(145, reason), null, AlertType.ERROR);
        alert.setTimeout(SHOWN_MILLIS);
        alert.setCommandListener(this);  // dismissed or timed out alike
        Display.getDisplay(this).setCurrent(alert);
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void commandAction(Command c, Displayable d) {
        notifyDestroyed();
    }
}
