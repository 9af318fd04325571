package midlets;

// Makes a second MIDlet of its suite, then ends.
public class SpawnsSecond extends Recorded {
    protected void started() {
        synchronized (order) {  // the second prints after this outcome
            try {
                new Second();
                say("new Second: made; MIDlet-Name " + getAppProperty("MIDlet-Name"));
            } catch (SecurityException e) {
                say("new Second: " + e);
            }
        }
        notifyDestroyed();
    }
}
