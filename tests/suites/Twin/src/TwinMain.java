import javax.microedition.midlet.MIDlet;

// Says which suite's class runs, then ends. The suite Impostor has a class
// of the same name that says something else.
public class TwinMain extends MIDlet {
    protected void startApp() {
        System.out.println("Twin: the suite's own TwinMain ran");
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
