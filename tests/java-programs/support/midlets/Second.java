package midlets;

// The second MIDlet of a suite: reads the suite's name, then ends.
public class Second extends Recorded {
    protected void started() {
        say("MIDlet-Name " + getAppProperty("MIDlet-Name"));
        notifyDestroyed();
    }
}
