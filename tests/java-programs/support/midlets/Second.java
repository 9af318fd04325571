package midlets;

// The second MIDlet of a suite: ends once started.
public class Second extends Recorded {
    protected void started() {
        notifyDestroyed();
    }
}
