import javax.microedition.midlet.MIDlet;

// Says it ran and ends.
public class LargeMain extends MIDlet {
    protected void startApp() {
        System.out.println("Large ran");
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
