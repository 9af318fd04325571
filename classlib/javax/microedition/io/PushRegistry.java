package javax.microedition.io;

import java.io.IOException;

import com.vylo.ams.PushRegistryImpl;
import com.vylo.ams.SuitePermissions;
import com.vylo.ams.TaskManager;

// The running suite's push registrations: inbound connections and alarms
// that start one of its MIDlets when no application uses them.
public class PushRegistry {
    private static final String PERMISSION = "javax.microedition.io.PushRegistry";

    private PushRegistry() {
    }

    public static void registerConnection(String connection, String midlet, String filter)
            throws ClassNotFoundException, IOException {
        SuitePermissions.check(PERMISSION);
        String storage = ownStorage(midlet);
        PushRegistryImpl.registerConnection(connection, filter, midlet, storage,
                TaskManager.currentSuiteFlag() ? 1 : 0, true);
    }

    public static boolean unregisterConnection(String connection) {
        if (connection == null) {
            return false;
        }
        String storage = runningStorage();
        try {
            return PushRegistryImpl.unregister(connection, storage) == 1;
        } catch (IOException e) {
            return false;  // the removal answers no I/O errors
        }
    }

    public static String[] listConnections(boolean available) {
        return PushRegistryImpl.listConnections(available, runningStorage());
    }

    public static String getMIDlet(String connection) {
        return lookup(connection, 2);
    }

    public static String getFilter(String connection) {
        return lookup(connection, 1);
    }

    public static long registerAlarm(String midlet, long time)
            throws ClassNotFoundException, ConnectionNotFoundException {
        SuitePermissions.check(PERMISSION);
        String storage = ownStorage(midlet);
        try {
            return PushRegistryImpl.registerAlarm(midlet, storage, time);
        } catch (ConnectionNotFoundException e) {
            throw e;
        } catch (IOException e) {
            throw new ConnectionNotFoundException(e.getMessage());
        }
    }

    private static String lookup(String connection, int field) {
        String storage = PushRegistryImpl.callerStorage(null);
        if (connection == null || storage == null) {
            return null;
        }
        return PushRegistryImpl.lookup(connection, field, storage);
    }

    private static String ownStorage(String midlet) throws ClassNotFoundException {
        String storage = PushRegistryImpl.callerStorage(midlet);
        if (midlet == null || storage == null) {
            throw new ClassNotFoundException("not a MIDlet of this suite: " + midlet);
        }
        return storage;
    }

    private static String runningStorage() {
        String storage = PushRegistryImpl.callerStorage(null);
        if (storage == null) {
            throw new SecurityException("no suite is running");
        }
        return storage;
    }
}
