import javax.microedition.midlet.MIDlet;

public class Counter extends MIDlet {
    protected void startApp() {
        System.out.println("counter 1");
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
