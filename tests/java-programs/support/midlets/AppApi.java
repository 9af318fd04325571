package midlets;

import javax.microedition.midlet.MIDlet;

import com.vylo.ams.Main;
import com.vylo.midp.MIDletMap;

// The MIDlet API: the suite's attributes, the permission check, and a
// MIDlet whose registration was refused: made in the manager's context it
// got a context of its own, which keeps it as its MIDlet without a task;
// the calls that need the task throw NullPointerException, the others
// answer.
public class AppApi extends Recorded {
    protected void started() {
        say("getAppProperty: MIDlet-Name " + getAppProperty("MIDlet-Name") + ", MIDlet-Vendor "
                + getAppProperty("MIDlet-Vendor") + ", Missing " + getAppProperty("Missing") + "; checkPermission "
                + checkPermission("javax.microedition.io.Connector.http"));
        MIDletMap mine = MIDletMap.current();
        MIDletMap.setCurrent(Main.rootContext);
        try {
            new Quiet("B");
            say("new Quiet B: made");
        } catch (SecurityException e) {
            say("new Quiet B: " + e);
        }
        MIDlet refused = (MIDlet) MIDletMap.current().midlet;
        MIDletMap.setCurrent(mine);
        StringBuffer b = new StringBuffer("its context's MIDlet, a " + refused.getClass().getName() + ":");
        for (int i = 0; i < 4; i++) {
            b.append(i == 0 ? " " : ", ");
            try {
                b.append(call(refused, i)).append(" returned");
            } catch (NullPointerException e) {
                b.append(e);
            }
        }
        try {
            b.append("; platformRequest(\"\") ").append(refused.platformRequest(""));
        } catch (Exception e) {
            b.append(e);
        }
        b.append(", checkPermission ").append(refused.checkPermission("javax.microedition.io.Connector.http"));
        say(b.toString());
        notifyDestroyed();
    }

    private static String call(MIDlet m, int i) {
        switch (i) {
        case 0:
            m.notifyDestroyed();
            return "notifyDestroyed";
        case 1:
            m.notifyPaused();
            return "notifyPaused";
        case 2:
            m.resumeRequest();
            return "resumeRequest";
        default:
            m.getAppProperty("MIDlet-Name");
            return "getAppProperty";
        }
    }
}
