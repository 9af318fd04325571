package javax.microedition.midlet;

import com.vylo.midp.MIDletMap;

// The application's base. A MIDlet made in the root context, or a system
// dialogue, gets a context of its own; the first MIDlet of a context is
// the one it records.
public abstract class MIDlet {
    private static MIDletMap root;

    protected MIDlet() {
        MIDletMap context = MIDletMap.current();
        if (context == null || context == root || isDialogue()) {
            context = new MIDletMap(true);
            MIDletMap.setCurrent(context);
        }
        if (context.midlet == null) {
            context.midlet = this;
        }
    }

    // The application manager's root context.
    public static void setRootContext(MIDletMap m) {
        root = m;
    }

    private boolean isDialogue() {
        return getClass().getName().equals("com.vylo.ams.Dialogue");
    }

    protected abstract void startApp() throws MIDletStateChangeException;

    protected abstract void pauseApp();

    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;
}
