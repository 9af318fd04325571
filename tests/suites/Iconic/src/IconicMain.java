import javax.microedition.midlet.MIDlet;

// Says it ran and ends; its icon is a small PNG of the archive.
public class IconicMain extends MIDlet {
    protected void startApp() {
        System.out.println("Iconic ran: " + getAppProperty("MIDlet-Name"));
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
