import javax.microedition.midlet.MIDlet;

// Named as a MIDlet by a damaged descriptor: a MIDlet no one can make.
public abstract class RefuserAbstract extends MIDlet {
    public RefuserAbstract() {
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
