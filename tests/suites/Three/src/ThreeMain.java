import javax.microedition.midlet.MIDlet;

// Each of the three MIDlets: says which ran and ends.
public class ThreeMain extends MIDlet {
    protected void startApp() {
        System.out.println("Three ran: " + getAppProperty("MIDlet-Name"));
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
