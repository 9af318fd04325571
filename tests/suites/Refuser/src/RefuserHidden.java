import javax.microedition.midlet.MIDlet;

// Named as a MIDlet by a damaged descriptor: its constructor is not public.
public class RefuserHidden extends MIDlet {
    protected RefuserHidden() {
    }

    protected void startApp() {
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
