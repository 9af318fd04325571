import javax.microedition.midlet.MIDlet;

public class Solo extends MIDlet {
    protected void startApp() {
        System.out.println("solo");
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
