import javax.microedition.midlet.MIDlet;

// Another suite's registration (sms://:5599) for Pusher's cases. Run, it
// stays up to 90 s, silent, so that the push watcher can fire meanwhile
// (a push launch ends it sooner).
public class PeerMain extends MIDlet {
    protected void startApp() {
        new Thread() {
            public void run() {
                try {
                    Thread.sleep(90000);
                } catch (InterruptedException e) {
                    // ends early
                }
                notifyDestroyed();
            }
        }.start();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
