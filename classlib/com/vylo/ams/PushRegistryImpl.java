package com.vylo.ams;

import java.io.IOException;

import javax.microedition.io.ConnectionNotFoundException;

import com.vylo.security.PermissionSet;
import com.vylo.vm.AsyncNative;

// The push registrations' checks and the watcher that launches due ones.
// The registrations themselves live in the native push list; entries cross
// as int ids (0 none). The natives answer codes, raised here as exceptions.
public final class PushRegistryImpl implements Runnable {
    static final String PUSH_PERMISSION = "javax.microedition.io.PushRegistry";
    private static final String SOCKET = "socket://:";
    private static final String SMS = "sms://:";

    private static boolean watcherStarted;

    // ---------------------------------------------------------------- checks

    // Only the connections the list serves pass, with a plain decimal port:
    // a line is built from these strings, so nothing may hide a "," or a
    // line end in them. "cbs://" is left to the native, which refuses it.
    public static void checkConnection(String connection, String filter) {
        if (connection == null || connection.indexOf(':') < 0 || filter == null || filter.length() == 0) {
            throw new IllegalArgumentException("connection or filter missing");
        }
        if (connection.startsWith("cbs://")) {
            if (filter.indexOf(',') >= 0) {
                throw new IllegalArgumentException(filter);
            }
        } else if (connection.startsWith(SMS)) {
            checkPort(connection, SMS.length(), 0);
            checkFilter(filter, filter.startsWith("+") ? 1 : 0, "*?");
        } else if (connection.startsWith(SOCKET)) {
            checkPort(connection, SOCKET.length(), 1);
            checkFilter(filter, 0, ".*?+");
        } else {
            throw new IllegalArgumentException(connection);
        }
    }

    // Digits only, lowest..65535; more than five digits never is a port.
    private static void checkPort(String connection, int from, int lowest) {
        int length = connection.length() - from;
        if (length < 1 || length > 5) {
            throw new IllegalArgumentException(connection);
        }
        int port = 0;
        for (int i = from; i < connection.length(); i++) {
            char c = connection.charAt(i);
            if (c < '0' || c > '9') {
                throw new IllegalArgumentException(connection);
            }
            port = port * 10 + (c - '0');
        }
        if (port < lowest || port > 65535) {
            throw new IllegalArgumentException(connection);
        }
    }

    private static void checkFilter(String filter, int from, String others) {
        for (int i = from; i < filter.length(); i++) {
            char c = filter.charAt(i);
            if ((c < '0' || c > '9') && others.indexOf(c) < 0) {
                throw new IllegalArgumentException(filter);
            }
        }
    }

    public static String flagsText(int flags) {
        String hex = Integer.toHexString(flags);
        if (hex.length() > 4) {
            return hex.substring(hex.length() - 4);
        }
        return "0000".substring(hex.length()) + hex;
    }

    // The native's answer code as the served API's exception.
    static void raise(int code, String detail) throws IOException {
        switch (code) {
        case -1:
            throw new IOException(detail);
        case -2:
            throw new IllegalArgumentException(detail);
        case -3:
            throw new ConnectionNotFoundException(detail);
        case -4:
            throw new OutOfMemoryError();
        case -5:
            throw new SecurityException(detail);
        default:
            break;
        }
    }

    // ---------------------------------------------------------------- registrations

    // A MIDlet's registration (confirm) is checked against its permission at
    // once and made permanent; the installer's stays temporary until the
    // commit.
    public static void registerConnection(String connection, String filter, String midlet, String storageName,
            int trustFlag, boolean confirm) throws IOException {
        checkConnection(connection, filter);
        raise(pushRegister(connection, filter, midlet, storageName, flagsText(trustFlag), confirm), connection);
        if (!confirm) {
            return;
        }
        try {
            SuitePermissions.check(PermissionSet.permissionForUrl(connection), connection);
            pushRemoveSuite(storageName, true, true);
        } catch (RuntimeException e) {
            pushRemoveSuite(storageName, false, true);
            throw e;
        }
    }

    // The running installed suite's storage name when midlet is null or one
    // of its MIDlet classes, else null.
    public static String callerStorage(String midlet) {
        Suite suite = TaskManager.currentSuite;
        if (!(suite instanceof InstalledSuite) || TaskManager.isManagerRunning()) {
            return null;
        }
        if (midlet == null) {
            return suite.storageName;
        }
        SuiteEntry entry = SuiteRegistry.find(suite.storageName);
        return midletEntry(entry, midlet) != null ? suite.storageName : null;
    }

    // The MIDlet entry of class className in a suite entry, or null.
    static SuiteEntry midletEntry(SuiteEntry suite, String className) {
        if (suite == null || className == null) {
            return null;
        }
        for (SuiteEntry m = suite.firstChild; m != null; m = m.next) {
            if (m.kind == SuiteEntry.MIDLET && className.equals(m.className)) {
                return m;
            }
        }
        return null;
    }

    public static String[] listConnections(boolean available, String storageName) {
        int count = pushList(storageName, available, null);
        int[] ids = new int[count];
        count = Math.min(count, pushList(storageName, available, ids));
        return fields(ids, count, 0);
    }

    public static String[] listOwners() {
        int count = pushListAll(null);
        int[] ids = new int[count];
        count = Math.min(count, pushListAll(ids));
        return fields(ids, count, 3);
    }

    private static String[] fields(int[] ids, int count, int n) {
        String[] texts = new String[count];
        for (int i = 0; i < count; i++) {
            texts[i] = pushField(ids[i], n);
        }
        return texts;
    }

    public static String lookup(String connection, int n, String storageName) {
        return pushLookup(connection, n, storageName);
    }

    // With install the suite's temporary registrations become permanent and
    // an update's kept ones go; without it the temporary ones go and the
    // kept ones stay.
    public static void commitSuite(String storageName, boolean install) {
        pushRemoveSuite(storageName, install, false);
    }

    // Every registration of the suite goes (removal, stale owners).
    public static void removeSuite(String storageName) {
        pushMarkSuite(storageName, false);
    }

    // An update's registrations survive until its commit.
    public static void keepSuite(String storageName) {
        pushMarkSuite(storageName, true);
    }

    public static long registerAlarm(String midlet, String storageName, long time) throws IOException {
        long previous = pushRegisterAlarm(midlet + "," + storageName + ",0000", time);
        if (previous < 0) {
            raise((int) previous, midlet);
        }
        return previous;
    }

    public static int unregister(String connection, String storageName) throws IOException {
        int result = pushUnregister(connection, storageName);
        raise(result, connection);
        return result;
    }

    // ---------------------------------------------------------------- launching

    // The next VM run starts the entry's MIDlet. False when its suite or
    // MIDlet is gone: the entry is dropped then.
    static boolean launch(int entry) {
        String className = pushField(entry, 2);
        String storageName = pushField(entry, 3);
        SuiteEntry midlet = midletEntry(SuiteRegistry.find(storageName), className);
        if (midlet == null) {
            pushLaunchDone(entry, true);
            return false;
        }
        AmsUtil.platformRequest(14, 17, new String[] {storageName, String.valueOf(midlet.midletNumber)});
        synchronized (TaskManager.lock) {
            CommandState state = Main.commandState;
            state.midletNumber = 0;
            state.midletName = midlet.name;
            state.midletClassName = null;
            state.descriptorPath = null;
            state.storageName = storageName;
            state.nextCommand = 13;
            pushMarkLaunched(entry);
            TaskManager.destroyAll();
        }
        return true;
    }

    // Once per VM run, with the first suite's run; the natives learn which
    // suite runs at every run.
    static void startWatcher(String runningStorageName) {
        pushSetRunningSuite(runningStorageName);
        if (!watcherStarted) {
            watcherStarted = true;
            new Thread(new PushRegistryImpl()).start();
        }
    }

    // A launch that fails leaves the entry free again and the watcher going.
    public void run() {
        Installer.dropStalePush();
        while (true) {
            int entry = 0;
            while (AsyncNative.step()) {
                entry = pushWait();
            }
            if (entry != 0) {
                try {
                    TaskManager.launchPush(entry);
                } catch (Throwable t) {
                    System.err.println("push launch failed: " + t);
                    pushLaunchDone(entry, false);
                }
            }
            try {
                Thread.sleep(5000);
            } catch (InterruptedException e) {
                // the wait goes on
            }
        }
    }

    // ---------------------------------------------------------------- the native push list

    static native int pushRegister(String connection, String filter, String midlet, String storage,
            String flagsText, boolean confirm);

    static native long pushRegisterAlarm(String text, long time);

    static native int pushUnregister(String connection, String callerStorage);

    static native void pushMarkSuite(String storage, boolean keep);

    static native void pushRemoveSuite(String storage, boolean start, boolean confirmPhase);

    static native int pushList(String storage, boolean availableOnly, int[] ids);

    static native int pushListAll(int[] ids);

    static native String pushField(int entry, int n);

    static native String pushLookup(String connection, int n, String storage);

    static native int pushWait();

    static native void pushMarkLaunched(int entry);

    static native void pushLaunchDone(int entry, boolean gone);

    static native void pushSetRunningSuite(String storage);
}
