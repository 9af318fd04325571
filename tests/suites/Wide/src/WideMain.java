import javax.microedition.midlet.MIDlet;

// Says it ran and ends; its icon is a PNG over 64 KB.
public class WideMain extends MIDlet {
    protected void startApp() {
        System.out.println("Wide ran: " + getAppProperty("MIDlet-Name"));
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
