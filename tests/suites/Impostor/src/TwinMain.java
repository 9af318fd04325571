import javax.microedition.midlet.MIDlet;

// A class named as the suite Twin's own, which must never run in its place.
public class TwinMain extends MIDlet {
    protected void startApp() {
        System.out.println("Impostor: another suite's TwinMain ran");
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
