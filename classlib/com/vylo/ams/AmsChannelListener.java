package com.vylo.ams;

import com.vylo.vm.NativeEvent;
import com.vylo.vm.NativeEventListener;

// Events of the manager's channel, on the native event dispatcher's thread:
// code 2 an install request (descriptor URL, archive URL, one of them empty;
// two more strings are extras), code 5 the host's new run level. Others and
// malformed payloads are ignored.
final class AmsChannelListener implements NativeEventListener {
    static final int INSTALL_REQUEST = 2;
    static final int RUN_LEVEL = 5;

    public void event(int channel, int code, Object payload, int unused) {
        if (code == INSTALL_REQUEST && payload instanceof Object[]) {
            installRequest((Object[]) payload);
        } else if (code == RUN_LEVEL) {
            int[] level = levelOf(payload);
            if (level != null && level.length == 1) {
                TaskManager.setVmState(level[0], 1);
            }
        }
    }

    public void request(NativeEvent event) {
    }

    // The running suite ends and the next run installs the URL. A running
    // manager hands it to its own install screens; either way a session of
    // the manager ("-manage", or a MIDlet started from its list) comes back
    // to its list after, as "-ginstall URL -manage" does.
    private static void installRequest(Object[] items) {
        if (items.length < 2) {
            return;
        }
        String jad = present(items[0]);
        String jar = present(items[1]);
        if (jad == null && jar == null) {
            return;
        }
        awaitTaskLoop();
        CommandState state = Main.commandState;
        if (state != null && state.manage && !TaskManager.isManagerRunning()) {
            state.command = 9;
        }
        if (items.length == 4) {
            TaskManager.requestInstall(jad, jar, text(items[2]), text(items[3]));
        } else {
            TaskManager.requestInstall(jad, jar);
        }
    }

    // The channel opens before the suite's first MIDlet exists, and an offer
    // accepted then would end nothing: an early request waits until the task
    // loop runs, or the channel closes first.
    private static void awaitTaskLoop() {
        synchronized (TaskManager.lock) {
            while (TaskManager.amsState < 2 && AmsChannel.isOpen()) {
                try {
                    TaskManager.lock.wait(20);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }
    }

    // A string, null for an empty one or another item.
    private static String present(Object item) {
        String s = text(item);
        return s != null && s.length() > 0 ? s : null;
    }

    private static String text(Object item) {
        return item instanceof String ? (String) item : null;
    }

    // One "i" item arrives on its own, or in an array of items.
    private static int[] levelOf(Object payload) {
        if (payload instanceof Object[] && ((Object[]) payload).length == 1) {
            payload = ((Object[]) payload)[0];
        }
        return payload instanceof int[] ? (int[]) payload : null;
    }
}
