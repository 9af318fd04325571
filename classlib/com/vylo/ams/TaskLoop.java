package com.vylo.ams;

import javax.microedition.lcdui.UiAccess;
import javax.microedition.midlet.MIDlet;
import javax.microedition.midlet.MIDletAccess;

import com.vylo.midp.MIDletMap;
import com.vylo.util.I18nText;
import com.vylo.vm.VM;

// TaskManager.runSuite: the start of a suite, the task loop on the calling
// thread, and the end of the run. The loop holds the AMS lock throughout
// (wait releases it) and re-evaluates everything after each wake-up.
final class TaskLoop {
    private TaskLoop() {
    }

    static void runSuite(Suite suite) {
        synchronized (TaskManager.lock) {
            if (TaskManager.currentSuite != null || TaskManager.taskCount != 0) {
                throw new RuntimeException("Suite already scheduled");
            }
            TaskManager.currentSuite = suite;
            TaskManager.tasks = new MidletProxy[TaskTable.GROWTH];
        }
        if (!start(suite)) {
            return;
        }
        synchronized (TaskManager.lock) {
            loop();
            end();
        }
    }

    // ---------------------------------------------------------------- start

    // False when the host wants the VM to end before the suite starts.
    private static boolean start(Suite suite) {
        SuiteServices.start();
        UiAccess.createDisplay("com.vylo.ams.TaskManager", Boolean.FALSE);
        TaskManager manager = new TaskManager();
        synchronized (TaskManager.lock) {
            TaskManager.taskManager = manager;
            MidletProxy task0 = TaskManager.tasks[0];
            task0.setState(0);
            UiAccess.setMIDletTrusted(task0.display, true);
            manager.showPicture(startPicture(), false);
        }
        TaskManager.runningStorageName = suite.storageName;
        if (VM.hostRunLevel() == 0) {
            SuiteServices.closeAmsChannel();
            return false;
        }
        synchronized (TaskManager.lock) {
            TaskManager.requestedVmState = 3;
        }
        SuiteServices.registerNetworkIndicator();
        startFirstMidlet(suite);
        return true;
    }

    // 4 or 8 for a run from the selector (with or without the selection
    // made), else the start picture 1.
    private static int startPicture() {
        CommandState state = Main.commandState;
        if (state != null && (state.command == 13 || state.command == 14)) {
            return state.select ? 4 : 8;
        }
        return 1;
    }

    // Why the first MIDlet of the last run could not be started, or null.
    static String startFailure;

    // The suite's MIDlet, made in a context of the suite's own; a failure
    // is shown as alert 145 and the loop then ends once the alert is gone.
    private static void startFirstMidlet(Suite suite) {
        startFailure = null;
        String className = suite.getMainClassName();
        MIDletMap saved = MIDletMap.current();
        MIDletMap context = new MIDletMap(false);
        context.setTrustFlags(MIDletMap.MANAGER, TaskManager.isManagerRunning());
        MIDletMap.setCurrent(context);
        try {
            if (!TaskManager.isManagerRunning()) {
                AmsUtil.platformRequest(15, 9, Boolean.TRUE);
            }
            Class c = Class.forName(className);
            if (!MIDlet.class.isAssignableFrom(c)) {
                throw new ClassCastException();
            }
            UiAccess.createDisplay(className, null);
            MidletProxy task1 = MIDletAccess.getProxy((MIDlet) c.newInstance());
            UiAccess.resetDisplayFlag(task1.display);
            task1.bindStorage(suite.storageName);
            MIDletMap.setCurrent(saved);
            UiAccess.setMIDletTrusted(task1.display, TaskManager.isManagerRunning() || suite.isSigned());
        } catch (Throwable t) {
            MIDletMap.setCurrent(saved);
            startFailure = "MIDlet " + className + " could not be started: " + t;
            String text = I18nText.textArg(145, t.toString());
            synchronized (TaskManager.lock) {
                MidletProxy task1 = TaskTable.at(1);
                if (task1 != null) {
                    task1.setState(9);
                }
            }
            Dialogue.show(I18nText.text(49), text);
        }
    }

    // ---------------------------------------------------------------- the loop

    private static void loop() {
        TaskManager.reportedVmState = 1;
        TaskManager.currentVmState = 1;
        TaskManager.requestedVmState = 3;
        SuiteServices.startPushWatcher();
        TaskManager.pendingForeground = TaskTable.at(1);
        TaskManager.amsState = 2;
        while (TaskManager.taskCount > 1) {
            if (TaskManager.currentVmState == 0) {
                TaskManager.requestedVmState = 0;  // an ending VM stays ending
            }
            try {
                agreeWithHost();
            } catch (Exception e) {
                System.out.println("Scheduler.schedule Exception: " + e);
                e.printStackTrace();
                continue;
            }
            carryOut();
            keepForeground();
            int proposal = propose();
            if (proposal == AGAIN) {
                continue;
            }
            if (TaskManager.reportedVmState != TaskManager.currentVmState && proposal == TaskManager.currentVmState) {
                TaskManager.reportedVmState = TaskManager.currentVmState;
                VM.stateReport(TaskManager.currentVmState, TaskManager.stateReason);
            }
            try {
                TaskManager.lock.wait();
            } catch (InterruptedException e) {
                // the next round looks at everything again
            }
        }
    }

    // Asks the host for the wanted run state until it is accepted or
    // already so; a refusal adopts the host's own level.
    private static void agreeWithHost() {
        while (TaskManager.currentVmState != TaskManager.requestedVmState) {
            int answer = VM.stateRequest(TaskManager.requestedVmState, TaskManager.stateReason);
            if (answer == 0) {
                return;
            }
            if (answer == 1) {
                TaskManager.reportedVmState = TaskManager.requestedVmState;
                return;
            }
            TaskManager.requestedVmState = VM.hostRunLevel();
            TaskManager.stateReason = 1;
        }
    }

    // Brings the tasks to the agreed run state.
    private static void carryOut() {
        int requested = TaskManager.requestedVmState;
        if (TaskManager.currentVmState == requested) {
            return;
        }
        if (requested == 0) {
            TaskManager.destroyAll();
            CommandState state = Main.commandState;
            if (state != null) {
                state.nextCommand = 1;
            }
        } else if (requested == 1) {
            TaskManager.pauseAll();
        } else if (TaskManager.currentVmState == 1) {
            TaskManager.resumeAll();
        }
        TaskManager.currentVmState = requested;
    }

    // In the foreground one task is in front; otherwise none is, and the
    // one that was comes back first.
    private static void keepForeground() {
        MidletProxy task0 = TaskTable.at(0);
        MidletProxy front = TaskManager.foreground;
        if (TaskManager.reportedVmState == 3 || TaskManager.currentVmState == 3) {
            if (front == task0 && TaskManager.taskManager.isShowingTaskList() && TaskTable.anyApplicationIn(6)) {
                task0.requestState(0);
            }
            front = TaskManager.foreground;
            if (front == null || (front.state != 7 && front != TaskManager.pendingForeground)) {
                Foreground.setForeground(Foreground.chooseForeground());
            } else if (front.state == 6) {
                front.setState(7);
            }
        } else if (front != null) {
            Foreground.setForeground(null);
            TaskManager.pendingForeground = front == task0 ? null : front;
        }
    }

    private static final int NONE = -1;
    private static final int AGAIN = -2;

    // The run state the tasks have settled in, judged by the highest task
    // state; NONE while they move, AGAIN when the round must start again.
    private static int propose() {
        MidletProxy top = TaskTable.highest();
        switch (top.state) {
        case 0:
            if (TaskManager.currentVmState == 1) {
                return 1;
            }
            TaskManager.taskManager.showTaskList();
            Foreground.foregroundChanged();
            return AGAIN;
        case 7:
            MidletProxy exiting = TaskManager.exitRequest;
            if (exiting == null) {
                return 3;
            }
            if (exiting.state == 3) {
                TaskManager.forceDestroy(exiting);
            } else if (exiting.state != 9) {
                TaskManager.taskManager.confirmExit(exiting);
                Foreground.foregroundChanged();
            }
            return AGAIN;
        case 8:
            if (TaskManager.currentVmState <= 1) {
                top.setState(0);
                top.savedState = 8;  // resumeAll starts it
            } else {
                top.requestState(4);
            }
            return AGAIN;
        default:
            return NONE;
        }
    }

    // ---------------------------------------------------------------- end

    private static void end() {
        TaskManager.amsState = 3;
        TaskManager.cancelPrompt(false);  // its asker would otherwise wait past the run
        if (TaskManager.reportedVmState >= 3 && TaskManager.taskManager.showPicture(endPicture(), true)) {
            while (TaskManager.taskManager.pictureShowing()) {
                try {
                    TaskManager.lock.wait();
                } catch (InterruptedException e) {
                    break;
                }
            }
        }
        SuiteServices.unregisterNetworkIndicator();
        SuiteServices.shutdownToolkit();
        TaskManager.currentSuite = null;
        SuiteServices.closeAmsChannel();
        TaskManager.currentVmState = 0;
    }

    // 16 after a run from the selector, the run pictures before the
    // selector comes next, else 2.
    private static int endPicture() {
        CommandState state = Main.commandState;
        if (state == null) {
            return 2;
        }
        if (state.command == 13 || state.command == 14) {
            return 16;
        }
        if (state.nextCommand == 13) {
            return state.select ? 4 : 8;
        }
        return 2;
    }
}
