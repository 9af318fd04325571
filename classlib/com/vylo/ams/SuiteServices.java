package com.vylo.ams;

import com.vylo.media.MediaSupport;
import com.vylo.midp.DevSimMidpToolkit;
import com.vylo.midp.MIDPToolkit;
import com.vylo.midp.lcdui.NetworkIndicatorHandler;
import com.vylo.vm.NativeEventDispatcher;
import com.vylo.vm.SystemEventQueue;

// The services a running suite needs, started by runSuite and stopped at
// the end of its run.
final class SuiteServices {
    private static NetworkIndicatorHandler indicator;

    private SuiteServices() {
    }

    static void start() {
        startMediaService();
        startSystemEventOwner();
        NativeEventDispatcher.getInstance().ensureThread();
        AmsChannel.open();
    }

    private static void startMediaService() {
        MediaSupport.startService();
    }

    // The toolkit owns the system event queue; the one the property names
    // is made when none exists, and its constructor starts the queue.
    private static void startSystemEventOwner() {
        MIDPToolkit toolkit = MIDPToolkit.getToolkit();
        if (toolkit != null) {
            SystemEventQueue.startOwner(toolkit);
            return;
        }
        String name = System.getProperty("com.vylo.midp.MIDPToolkit");
        try {
            if (name != null) {
                Class.forName(name).newInstance();
                return;
            }
        } catch (Exception e) {
            System.err.println("TaskManager: cannot create the toolkit " + name + ": " + e);
        }
        new DevSimMidpToolkit();
    }

    static void closeAmsChannel() {
        AmsChannel.close();
    }

    // The push list learns which suite runs (the manager counts as none).
    static void startPushWatcher() {
        PushRegistryImpl.startWatcher(TaskManager.isManagerRunning() ? null : TaskManager.runningStorageName);
    }

    static void registerNetworkIndicator() {
        if (indicator == null) {
            indicator = new NetworkIndicatorHandler();
            indicator.register();
        }
    }

    static void unregisterNetworkIndicator() {
        if (indicator != null) {
            indicator.unregister();
            indicator = null;
        }
    }

    static void shutdownToolkit() {
        MIDPToolkit toolkit = MIDPToolkit.getToolkit();
        if (toolkit != null) {
            toolkit.shutdown();
        }
    }
}
