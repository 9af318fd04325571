package com.vylo.ams;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;

// A permission question of a running MIDlet. Nothing asks one yet: the
// task manager keeps its place in the screen order until prompts exist.
public class PermissionPrompt implements CommandListener {
    public void createForm(Display display, Command ok, CommandListener listener) {
    }

    public void commandAction(Command c, Displayable d) {
    }

    public boolean isDone() {
        return false;
    }

    // The mode the answer gives; yes is 1 for the OK command, 0 for Cancel.
    public int commit(int yes) {
        return yes;
    }

    public void cancel() {
    }
}
