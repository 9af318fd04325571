import javax.microedition.midlet.MIDlet;

public class Alpha extends MIDlet {
    protected void startApp() {
        System.out.println("Alpha");
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
