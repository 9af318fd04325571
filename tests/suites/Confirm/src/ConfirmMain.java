import javax.microedition.midlet.MIDlet;

// Says it ran and ends.
public class ConfirmMain extends MIDlet {
    protected void startApp() {
        System.out.println("Confirm ran");
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
