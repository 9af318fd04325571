package javax.microedition.midlet;

import com.vylo.ams.MidletProxy;

// The application manager's door to a MIDlet's protected lifecycle
// operations and to its proxy.
public final class MIDletAccess {
    private MIDletAccess() {
    }

    public static void callStartApp(MIDlet m) throws MIDletStateChangeException {
        m.startApp();
    }

    public static void callPauseApp(MIDlet m) {
        m.pauseApp();
    }

    public static void callDestroyApp(MIDlet m, boolean unconditional) throws MIDletStateChangeException {
        m.destroyApp(unconditional);
    }

    // The MIDlet's proxy; null until its construction is done.
    public static MidletProxy getProxy(MIDlet m) {
        return m.proxy;
    }
}
