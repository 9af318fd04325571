import javax.microedition.midlet.MIDlet;

public class OneMain extends MIDlet {
    protected void startApp() {
        System.out.println("one");
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
