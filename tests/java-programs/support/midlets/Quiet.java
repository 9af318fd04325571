package midlets;

import javax.microedition.midlet.MIDlet;

// A MIDlet that prints nothing, named by a tag; it ends when told.
public class Quiet extends MIDlet {
    private final String tag;

    public Quiet() {
        this("");
    }

    public Quiet(String tag) {
        this.tag = tag;
    }

    protected void startApp() {
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void end() {
        notifyDestroyed();
    }

    public String toString() {
        return "Quiet " + tag;
    }
}
