import javax.microedition.midlet.MIDlet;

public class SoloMain extends MIDlet {
    protected void startApp() {
        System.out.println("SoloMain.startApp");
        notifyDestroyed();
    }

    protected void pauseApp() {
        System.out.println("SoloMain.pauseApp");
    }

    protected void destroyApp(boolean unconditional) {
        System.out.println("SoloMain.destroyApp");
    }
}
