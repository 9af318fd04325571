package com.vylo.midp.lcdui;

import com.vylo.ams.TaskManager;
import com.vylo.midp.MIDPToolkit;
import com.vylo.vm.AppErrorListeners;
import com.vylo.vm.SystemEventQueue;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.UiAccess;

// The event loop of the Display: its serial calls (one slot, as the Display
// posts only its own runner), its timed tasks and the system codes
// forwarded to it while it is attached to the foreground.
public final class DisplayEventLoop extends EventLoop {
    private final MIDPToolkit toolkit;
    private Runnable pendingSerialCall;
    private Thread thread;

    public DisplayEventLoop() {
        toolkit = MIDPToolkit.getToolkit();
    }

    public void postSerialCall(Runnable r) {
        if (r == null) {
            throw new NullPointerException();
        }
        synchronized (this) {
            pendingSerialCall = r;
        }
        wake();
    }

    void runSerialCall() {
        Runnable r;
        synchronized (this) {
            r = pendingSerialCall;
            pendingSerialCall = null;
        }
        if (r != null) {
            try {
                r.run();
            } catch (Throwable t) {
                AppErrorListeners.reportEventLoopError(t);
            }
        }
    }

    public TimerHandle schedule(CancellableTask task, int delayMs, boolean repeat) {
        return new TimerHandle(scheduleTimer(task, delayMs, repeat), task);
    }

    public void startThread() {
        Thread t = new Thread(this);
        thread = t;
        t.start();
    }

    public boolean isEventThread() {
        return Thread.currentThread() == thread;
    }

    public void attach() {
        MIDPToolkit owner = MIDPToolkit.getToolkit();
        if (owner != null) {
            SystemEventQueue.setForward(SystemEventQueue.ownerQueue(owner), queue);
        }
        active = true;
        wake();
    }

    public void detach() {
        active = false;
        MIDPToolkit owner = MIDPToolkit.getToolkit();
        if (owner != null) {
            SystemEventQueue.setForward(SystemEventQueue.ownerQueue(owner), null);
        }
    }

    // Keys, characters and pen input reach applications through the form
    // screens; of the codes here only system events do something.
    void dispatchEvent(int code) {
        if ((code & 0xf) == 9) {
            systemEvent(code);
        }
    }

    void systemEvent(int code) {
        switch (code & 0xfff) {
        case 0x39:
            if (code == 0x39) {
                TaskManager.onShowRequest();
            } else if (code == 0x1039) {
                TaskManager.onSwitchRequest();
            } else if (code == 0x2039) {
                TaskManager.onExitRequest();
            }
            break;
        case 0x59:
            // The deferred update of what is shown: after an exit nothing is.
            Display shown = Display.getForegroundDisplay();
            if (shown != null) {
                UiAccess.refresh(shown);
            }
            break;
        default:
            break;
        }
    }

    // For tests of the loop: post a code as the system event handler would.
    public void post(int code) {
        queue.postJava(code);
    }
}
