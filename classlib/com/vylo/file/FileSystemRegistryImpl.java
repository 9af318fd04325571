package com.vylo.file;

import java.util.Enumeration;
import java.util.Vector;

import javax.microedition.io.file.FileSystemListener;

import com.vylo.util.ObjectList;
import com.vylo.vm.AppErrorHandler;
import com.vylo.vm.AsyncNative;
import com.vylo.vm.NativeEvent;
import com.vylo.vm.NativeEventDispatcher;
import com.vylo.vm.NativeEventListener;

// The table of file-system roots: each root name (ending in "/") stands
// for a real path (ending in "/") of the device's files. The native side
// reports cards coming and going on channel 201 (code 0 added, 1 removed,
// payload the name and the path).
//
// A change of the table replaces a name and its path together under the
// lock of rootNames, and a lookup holds the same lock: a URL never pairs
// one root's name with another's path.
public final class FileSystemRegistryImpl implements NativeEventListener {
    static final int ROOT_CHANNEL = 201;

    private static final FileSystemRegistryImpl instance = new FileSystemRegistryImpl();

    private final ObjectList listeners = new ObjectList(10, 10);
    private final Vector rootNames = new Vector(10);
    private final ObjectList rootPaths = new ObjectList(10, 10);

    private FileSystemRegistryImpl() {
    }

    public static FileSystemRegistryImpl getInstance() {
        return instance;
    }

    // ---------------------------------------------------------------- service

    // At the manager's start; mode 1 for a run of a suite or class, 2 for
    // the manager's commands (the roots are the same for both).
    public static void start(boolean load, int mode) {
        if (load) {
            instance.load();
        }
    }

    public static void stop() {
        instance.unload();
    }

    private void load() {
        NativeEventDispatcher.getInstance().addListener(ROOT_CHANNEL, this);
        String[][] holder = new String[2][];
        int result = -1;
        while (AsyncNative.step()) {
            result = listRoots(holder, this);
        }
        if (result == -1) {
            throw new RuntimeException();
        }
        if (holder[0] == null || holder[1] == null) {
            return;
        }
        synchronized (rootNames) {
            for (int i = 0; i < holder[0].length; i++) {
                rootNames.addElement(holder[0][i]);
                rootPaths.addElement(holder[1][i]);
            }
        }
    }

    private void unload() {
        NativeEventDispatcher.getInstance().removeListener(ROOT_CHANNEL);
        int result = -1;
        while (AsyncNative.step()) {
            result = releaseRoots();
        }
        if (result == -1) {
            throw new RuntimeException();
        }
    }

    // ---------------------------------------------------------------- listeners

    public boolean addListener(FileSystemListener listener) {
        if (listener == null) {
            throw new NullPointerException();
        }
        synchronized (listeners) {
            if (listeners.indexOfIdentity(listener, 0) >= 0) {
                return false;
            }
            listeners.addElement(listener);
            return true;
        }
    }

    public boolean removeListener(FileSystemListener listener) {
        if (listener == null) {
            throw new NullPointerException();
        }
        synchronized (listeners) {
            int i = listeners.indexOfIdentity(listener, 0);
            if (i < 0) {
                return false;
            }
            listeners.removeElementAt(i);
            return true;
        }
    }

    // Follows later changes of the table.
    public Enumeration roots() {
        return rootNames.elements();
    }

    // ---------------------------------------------------------------- mapping

    // The real path of a URL path (root name first): the first root in
    // table order whose name begins it, case-sensitively.
    public String rootToPath(String urlPath) {
        String[] root = rootOf(urlPath);
        return root[1] + urlPath.substring(root[0].length());
    }

    // {root name, root real path} of the root a URL path lies in, taken
    // together so that they belong to each other.
    public String[] rootOf(String urlPath) {
        synchronized (rootNames) {
            for (int i = 0; i < rootNames.size(); i++) {
                String name = (String) rootNames.elementAt(i);
                if (urlPath.startsWith(name)) {
                    return new String[] {name, (String) rootPaths.elementAt(i)};
                }
            }
        }
        throw new SecurityException();
    }

    // ---------------------------------------------------------------- root events

    public void event(int channel, int code, Object payload, int unused) {
        rootChanged(code, payload);
    }

    public void request(NativeEvent event) {
    }

    public void rootChanged(int code, Object payload) {
        Object[] items = (Object[]) payload;
        String name = (String) items[0];
        String path = (String) items[1];
        synchronized (rootNames) {
            int i = rootNames.indexOf(name);
            if (code == 0) {
                if (i >= 0) {
                    rootPaths.setElementAt(path, i);
                } else {
                    rootPaths.addElement(path);
                    rootNames.addElement(name);
                }
            } else if (i >= 0) {
                rootPaths.removeElementAt(i);
                rootNames.removeElementAt(i);
            }
        }
        // Outside the table's lock: a listener may open connections.
        Object[] called;
        synchronized (listeners) {
            called = new Object[listeners.size()];
            listeners.copyInto(called);
        }
        for (int i = 0; i < called.length; i++) {
            try {
                ((FileSystemListener) called[i]).rootChanged(code, name);
            } catch (Throwable t) {
                AppErrorHandler.getInstance().handle(t);
            }
        }
    }

    // ---------------------------------------------------------------- natives

    private static native int listRoots(String[][] holder, Object registry);

    private static native int releaseRoots();
}
