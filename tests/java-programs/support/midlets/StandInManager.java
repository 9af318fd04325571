package midlets;

import javax.microedition.midlet.MIDlet;

// Named as the manager class, it says that it started and ends at once.
public class StandInManager extends MIDlet {
    protected void startApp() {
        System.out.println("StandInManager started");
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
