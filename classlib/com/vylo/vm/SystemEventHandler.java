package com.vylo.vm;

import com.vylo.ams.TaskManager;
import com.vylo.media.MediaSupport;

// Drains the system queue on its own thread: consumes the END key's
// release, media channel events and orientation changes, and forwards
// every other code to the foreground display's queue; without one only
// the task manager's requests go on, to the task manager, and the rest
// is dropped.
public final class SystemEventHandler implements Runnable {
    private EventQueue forward;
    private int endKeyCode;

    SystemEventHandler() {
    }

    synchronized void setForward(EventQueue queue) {
        forward = queue;
    }

    void setEndKeyCode(int code) {
        endKeyCode = code;
    }

    public void run() {
        EventQueue queue = EventQueue.system();
        for (;;) {
            int code = queue.poll();
            if (code == -1) {
                queue.waitForEvent(0);
                continue;
            }
            if (code == 6) {
                return;
            }
            if (!handle(code)) {
                EventQueue target;
                synchronized (this) {
                    target = forward;
                }
                if (target != null) {
                    target.postJava(code);
                } else {
                    taskRequest(code);
                }
            }
        }
    }

    // With no Display in front (the VM in the background) the task
    // manager's three requests still reach it: 0x2039 is the way back.
    private static void taskRequest(int code) {
        if (code == 0x39) {
            TaskManager.onShowRequest();
        } else if (code == 0x1039) {
            TaskManager.onSwitchRequest();
        } else if (code == 0x2039) {
            TaskManager.onExitRequest();
        }
    }

    private boolean handle(int code) {
        switch (code & 15) {
        case 4:
            if ((code >> 4) != endKeyCode) {
                return false;
            }
            TaskManager.handleAmsEvent();
            return true;
        case 8:
            MediaSupport.dispatchNativeEvent(code >>> 28, (code >> 24) & 15, (code >> 4) & 0xfffff);
            return true;
        case 9:
            if ((code & 0xfff) != 0x69 || (code >>> 12) > 3) {
                return false;
            }
            TaskManager.handleSystemEvent(code >>> 12);
            return true;
        default:
            return false;
        }
    }
}
