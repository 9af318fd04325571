import javax.microedition.midlet.MIDlet;

public class Beta extends MIDlet {
    protected void startApp() {
        System.out.println("Beta");
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
