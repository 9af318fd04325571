import javax.microedition.midlet.MIDlet;

public class PairFirst extends MIDlet {
    protected void startApp() {
        System.out.println("PairFirst.startApp");
        notifyDestroyed();
    }

    protected void pauseApp() {
        System.out.println("PairFirst.pauseApp");
    }

    protected void destroyApp(boolean unconditional) {
        System.out.println("PairFirst.destroyApp");
    }
}
