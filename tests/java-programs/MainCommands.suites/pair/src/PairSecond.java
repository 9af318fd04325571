import javax.microedition.midlet.MIDlet;

public class PairSecond extends MIDlet {
    protected void startApp() {
        System.out.println("PairSecond.startApp");
        notifyDestroyed();
    }

    protected void pauseApp() {
        System.out.println("PairSecond.pauseApp");
    }

    protected void destroyApp(boolean unconditional) {
        System.out.println("PairSecond.destroyApp");
    }
}
