package midlets;

import javax.microedition.midlet.MIDletStateChangeException;

// Refuses to start.
public class StartRefuses extends Recorded {
    protected void started() throws MIDletStateChangeException {
        throw new MIDletStateChangeException("not now");
    }
}
