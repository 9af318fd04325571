import javax.microedition.midlet.MIDlet;

public class Gamma extends MIDlet {
    protected void startApp() {
        System.out.println("Gamma");
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
