import javax.microedition.midlet.MIDlet;

// The class of every signed suite SuiteSignatures installs.
public class SignedMain extends MIDlet {
    protected void startApp() {
        System.out.println("signed");
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
