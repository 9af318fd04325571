package midlets;

// The MIDlet API: the calls that need the task are refused while the
// constructor runs, the others answer; the suite's attributes are the same
// for every MIDlet of the suite.
public class AppApi extends Recorded {
    public AppApi() {
        StringBuffer b = new StringBuffer("constructor:");
        String[] calls = {"notifyDestroyed", "notifyPaused", "resumeRequest", "getAppProperty"};
        for (int i = 0; i < calls.length; i++) {
            b.append(i == 0 ? " " : ", ").append(calls[i]).append(' ');
            try {
                call(i);
                b.append("returned");
            } catch (NullPointerException e) {
                b.append(e);
            }
        }
        try {
            b.append("; platformRequest(\"\") ").append(platformRequest(""));
        } catch (Exception e) {
            b.append(e);
        }
        b.append(", checkPermission ").append(checkPermission("javax.microedition.io.Connector.http"));
        System.out.println(this + " " + b);
    }

    private void call(int i) {
        switch (i) {
        case 0:
            notifyDestroyed();
            break;
        case 1:
            notifyPaused();
            break;
        case 2:
            resumeRequest();
            break;
        default:
            getAppProperty("MIDlet-Name");
            break;
        }
    }

    protected void started() {
        Quiet other = new Quiet("B");
        say("getAppProperty: MIDlet-Name " + getAppProperty("MIDlet-Name") + ", MIDlet-Vendor "
                + getAppProperty("MIDlet-Vendor") + ", Missing " + getAppProperty("Missing") + "; asked by "
                + other + ": " + other.getAppProperty("MIDlet-Name") + "; checkPermission "
                + checkPermission("javax.microedition.io.Connector.http"));
        other.end();
        notifyDestroyed();
    }
}
