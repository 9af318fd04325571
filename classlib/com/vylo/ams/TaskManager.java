package com.vylo.ams;

// Stand-in for the task manager's entries the system event handler calls;
// it reports each call on the console until the task manager lands.
public final class TaskManager {
    // The AMS lock: the registry's save writes its file under it.
    public static final Object lock = new Object();

    private TaskManager() {
    }

    public static void handleAmsEvent(int event) {
        System.out.println("TaskManager.handleAmsEvent " + event);
    }

    public static void handleSystemEvent(int orientation) {
        System.out.println("TaskManager.handleSystemEvent " + orientation);
    }

    // A Display's wish for the foreground (true) or the background; the
    // stand-in reports it and switches nothing.
    public static void requestForeground(Object display, boolean foreground) {
        System.out.println("TaskManager.requestForeground " + foreground);
    }

    // Requests of the display event loop: show the manager, switch to the
    // next application, end the foreground one.
    public static void onShowRequest() {
        request("TaskManager.onShowRequest");
    }

    public static void onSwitchRequest() {
        request("TaskManager.onSwitchRequest");
    }

    public static void onExitRequest() {
        request("TaskManager.onExitRequest");
    }

    // Told of every request after it is reported; lets a program act on the
    // event thread while the stand-in is in place.
    public static Runnable requestWatcher;

    private static void request(String text) {
        System.out.println(text);
        Runnable watcher = requestWatcher;
        if (watcher != null) {
            watcher.run();
        }
    }

    // The storage name of the installed suite of that vendor and name, null
    // when there is none. Only the registry is asked until the task manager
    // knows the suite that runs.
    public static String suiteStorageName(String vendor, String name) {
        if (vendor == null || name == null || SuiteRegistry.root == null) {
            return null;
        }
        SuiteEntry suite = SuiteRegistry.findByVendorName(name, vendor);
        return suite == null ? null : suite.storageName;
    }
}
