package com.vylo.ams;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.UiAccess;

// The front task: exactly one task's Display is switched in and its proxy
// is in state 7, every other active task is in state 6. Callers hold the
// AMS lock unless said otherwise.
final class Foreground {
    private Foreground() {
    }

    static MidletProxy chooseForeground() {
        MidletProxy task0 = TaskTable.at(0);
        if (task0 != null && task0.state >= 6) {
            return task0;
        }
        if (TaskManager.pendingForeground != null) {
            return TaskManager.pendingForeground;
        }
        MidletProxy last = TaskManager.lastApplication;
        if (last != null) {
            TaskManager.lastApplication = null;
            return last;
        }
        MidletProxy front = TaskManager.foreground;
        if (front != null && front.state == 6 && front.wantsForeground) {
            return front;
        }
        MidletProxy lowestActive = null;
        for (int i = TaskManager.taskCount - 1; i >= 1; i--) {
            MidletProxy task = TaskManager.tasks[i];
            if (task.state == 6) {
                if (task.wantsForeground) {
                    return task;
                }
                lowestActive = task;
            }
        }
        if (front != null && front.state == 6) {
            return front;
        }
        return lowestActive;
    }

    // null takes every task out of the front.
    static void setForeground(MidletProxy task) {
        MidletProxy task0 = TaskTable.at(0);
        if (task != task0) {
            TaskManager.pendingForeground = task;
        }
        MidletProxy old = TaskManager.foreground;
        if (task != old) {
            if (old != null && old.state == 7) {
                old.setState(6);
            }
            tellPlatform(task, task0);
            TaskManager.resetDevices();
            Display from = old == null ? null : old.display;
            Display to = task == null ? null : task.display;
            UiAccess.switchForeground(from, to);
        }
        TaskManager.foreground = task;
        if (task != null && task.state == 6) {
            task.setState(7);
        }
        TaskManager.lock.notifyAll();
    }

    private static void tellPlatform(MidletProxy task, MidletProxy task0) {
        if (task == null) {
            AmsUtil.platformRequest(9, 2);
            return;
        }
        AmsUtil.platformRequest(9, task.isManagerSuite() ? 2 : 1, task.className());
        int who = task == task0 ? 3 : task.isManagerSuite() ? 1 : 5;
        AmsUtil.platformRequest(15, who, Boolean.TRUE);
    }

    // Brings the task manager MIDlet in front, remembering the application
    // that was there.
    static void foregroundChanged() {
        synchronized (TaskManager.lock) {
            TaskManager manager = TaskManager.taskManager;
            MidletProxy task0 = TaskTable.at(0);
            if (manager == null || task0 == null) {
                return;
            }
            if (TaskManager.foreground != task0) {
                TaskManager.lastApplication = TaskManager.foreground;
            }
            manager.startApp();
            if (task0.state < 6) {
                task0.setState(6);
            }
            setForeground(task0);
        }
    }

    // A MIDlet's Display asks for the front or gives it up; the front task
    // steps back to 6 so that the loop chooses again.
    static void requestForeground(Display display, boolean want) {
        if (want && display != null && display != managerDisplay()) {
            AmsUtil.platformRequest(15, 6, Boolean.TRUE);
        }
        synchronized (TaskManager.lock) {
            MidletProxy front = TaskManager.foreground;
            if (front == null) {
                return;
            }
            MidletProxy task = TaskTable.byDisplay(display);
            if (task == null) {
                return;
            }
            task.wantsForeground = want;
            if (!front.wantsForeground && front.state == 7 && (front == task || want)) {
                if (TaskManager.pendingForeground == front) {
                    TaskManager.pendingForeground = null;
                }
                front.setState(6);
                TaskManager.lock.notifyAll();
            }
        }
    }

    // The Display of the manager MIDlet when one runs, else null.
    private static Display managerDisplay() {
        synchronized (TaskManager.lock) {
            for (int i = 1; i < TaskManager.taskCount; i++) {
                MidletProxy task = TaskManager.tasks[i];
                if (TaskManager.MANAGER_CLASS.equals(task.className())) {
                    return task.display;
                }
            }
            return null;
        }
    }

    // The application task the user is working with, or null.
    static MidletProxy currentApplication() {
        synchronized (TaskManager.lock) {
            if (TaskManager.amsState != 2 || TaskManager.isManagerRunning()) {
                return null;
            }
            MidletProxy front = TaskManager.foreground;
            if (front != null) {
                return front == TaskTable.at(0) ? TaskManager.lastApplication : front;
            }
            return TaskManager.suspendedForeground != null ? TaskManager.suspendedForeground
                    : TaskManager.pendingForeground;
        }
    }
}
