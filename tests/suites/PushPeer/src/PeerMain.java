import javax.microedition.midlet.MIDlet;

// Another suite's registration (sms://:5599) for Pusher's cases. Run, it
// stays 20 s, silent, so that the push watcher can fire meanwhile.
public class PeerMain extends MIDlet {
    protected void startApp() {
        new Thread() {
            public void run() {
                try {
                    Thread.sleep(20000);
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
