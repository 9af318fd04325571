package com.vylo.ams;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.UiAccess;
import javax.microedition.midlet.MIDlet;

import com.vylo.util.I18nText;

// One error alert shown outside the manager, as a MIDlet of its own: it
// runs as a task beside the application (in a trusted context the MIDlet
// constructor gives it) and ends when the user acknowledges it.
public final class Dialogue extends MIDlet implements CommandListener {
    private final String title;
    private final String text;

    private Dialogue(String title, String text) {
        this.title = title;
        this.text = text;
    }

    public static void show(String title, String text) {
        if (text == null) {
            throw new NullPointerException();
        }
        // Its screen is its own from the start: getCurrent answers the alert.
        UiAccess.resetDisplayFlag(UiAccess.createDisplay("com.vylo.ams.Dialogue", null));
        new Dialogue(title, text);
    }

    protected void startApp() {
        Alert alert = new Alert(title, text, null, AlertType.ERROR);
        alert.setTimeout(Alert.FOREVER);
        alert.addCommand(I18nText.command(9, 227, Command.OK, 1));
        alert.setCommandListener(this);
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
