import javax.microedition.midlet.MIDlet;

// The suite's first MIDlet: says it started and ends.
public class TwoFirst extends MIDlet {
    protected void startApp() {
        System.out.println("First startApp");
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
