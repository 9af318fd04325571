import javax.microedition.midlet.MIDlet;

// Runs once: says so and ends.
public class OnceMain extends MIDlet {
    protected void startApp() {
        System.out.println("Once ran");
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
