package javax.microedition.midlet;

import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.lcdui.Display;

import com.vylo.ams.Main;
import com.vylo.ams.MidletProxy;
import com.vylo.ams.SuitePermissions;
import com.vylo.ams.TaskManager;
import com.vylo.midp.MIDletMap;

// The application's base. A MIDlet made in the manager's root context, or
// a system dialogue, gets a context of its own; the first MIDlet of a
// context is the one it records. The proxy registers the MIDlet as a task.
public abstract class MIDlet {
    MidletProxy proxy;
    private Display display;
    private boolean constructing;

    protected MIDlet() {
        MIDletMap context = MIDletMap.current();
        if (context == null || context == Main.rootContext || isDialogue()) {
            context = new MIDletMap(true);
            MIDletMap.setCurrent(context);
        }
        if (context.midlet == null) {
            context.midlet = this;
        }
        display = Display.getDisplay(this);
        constructing = true;
        proxy = new MidletProxy(this, display);
        constructing = false;
    }

    private boolean isDialogue() {
        return getClass().getName().equals("com.vylo.ams.Dialogue");
    }

    protected abstract void startApp() throws MIDletStateChangeException;

    protected abstract void pauseApp();

    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;

    // Before the construction is done there is no proxy: these throw
    // NullPointerException then.
    public final void notifyDestroyed() {
        proxy.notifyDestroyed();
    }

    public final void notifyPaused() {
        proxy.notifyPaused();
    }

    public final void resumeRequest() {
        proxy.resumeRequest();
    }

    public final String getAppProperty(String key) {
        if (proxy == null) {
            throw new NullPointerException();
        }
        return TaskManager.currentSuiteAttribute(key);
    }

    public final boolean platformRequest(String url) throws ConnectionNotFoundException {
        return TaskManager.handlePlatformRequest(url);
    }

    // 1 allowed, 0 denied or unknown, -1 the user would be asked.
    public final int checkPermission(String permission) {
        return SuitePermissions.checkForMIDlet(permission);
    }
}
