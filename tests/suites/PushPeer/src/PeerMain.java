import javax.microedition.midlet.MIDlet;

// Another suite's registration (sms://:5599) for Pusher's cases. Run, it
// stays, silent and with no thread of its own (so the system can rest),
// until it is destroyed: a push launch of another suite ends it.
public class PeerMain extends MIDlet {
    protected void startApp() {
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
