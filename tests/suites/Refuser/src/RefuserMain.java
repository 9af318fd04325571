import javax.microedition.midlet.MIDlet;

// A MIDlet that cannot be made: its constructor throws.
public class RefuserMain extends MIDlet {
    public RefuserMain() {
        throw new IllegalStateException("refuses to be made");
    }

    protected void startApp() {
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
