package com.vylo.ams;

import javax.microedition.lcdui.Display;

// The task table's slots (TaskManager.tasks and taskCount): 5 at first,
// grown by 5; a removal moves the last entry into the freed slot. Callers
// hold the AMS lock.
final class TaskTable {
    static final int GROWTH = 5;

    private TaskTable() {
    }

    static void append(MidletProxy task) {
        MidletProxy[] table = TaskManager.tasks;
        int count = TaskManager.taskCount;
        if (table == null || count == table.length) {
            MidletProxy[] grown = new MidletProxy[count + GROWTH];
            if (table != null) {
                System.arraycopy(table, 0, grown, 0, count);
            }
            table = grown;
            TaskManager.tasks = table;
        }
        table[count] = task;
        TaskManager.taskCount = count + 1;
    }

    // False when the task is not in the table.
    static boolean remove(MidletProxy task) {
        int slot = indexOf(task);
        if (slot < 0) {
            return false;
        }
        MidletProxy[] table = TaskManager.tasks;
        int last = TaskManager.taskCount - 1;
        table[slot] = table[last];
        table[last] = null;
        TaskManager.taskCount = last;
        return true;
    }

    static int indexOf(MidletProxy task) {
        MidletProxy[] table = TaskManager.tasks;
        for (int i = 0; i < TaskManager.taskCount; i++) {
            if (table[i] == task) {
                return i;
            }
        }
        return -1;
    }

    // The task in that slot, null past the used ones.
    static MidletProxy at(int slot) {
        return slot >= 0 && slot < TaskManager.taskCount ? TaskManager.tasks[slot] : null;
    }

    // The application task of that MIDlet class that is starting or running
    // (neither ending nor ended), or null.
    static MidletProxy liveTask(String className) {
        for (int i = 1; i < TaskManager.taskCount; i++) {
            MidletProxy task = TaskManager.tasks[i];
            if (task.state != 3 && task.state != 9 && task.className().equals(className)) {
                return task;
            }
        }
        return null;
    }

    // The first application task that is neither ending nor ended, or null.
    static MidletProxy firstLiveTask() {
        for (int i = 1; i < TaskManager.taskCount; i++) {
            MidletProxy task = TaskManager.tasks[i];
            if (task.state != 3 && task.state != 9) {
                return task;
            }
        }
        return null;
    }

    // The first task showing that display, or null.
    static MidletProxy byDisplay(Display d) {
        MidletProxy[] table = TaskManager.tasks;
        for (int i = 0; i < TaskManager.taskCount; i++) {
            if (table[i].display == d) {
                return table[i];
            }
        }
        return null;
    }

    // True when a task other than this one shares its display: MIDlets of
    // one suite share their context's Display, which runs while any of
    // them does.
    static boolean displayShared(MidletProxy task) {
        MidletProxy[] table = TaskManager.tasks;
        for (int i = 0; i < TaskManager.taskCount; i++) {
            if (table[i] != task && table[i].display == task.display) {
                return true;
            }
        }
        return false;
    }

    // The task with the highest state, the first of equals in table order.
    static MidletProxy highest() {
        MidletProxy best = null;
        MidletProxy[] table = TaskManager.tasks;
        for (int i = 0; i < TaskManager.taskCount; i++) {
            if (best == null || table[i].state > best.state) {
                best = table[i];
            }
        }
        return best;
    }

    // True when an application task (slot 1 on) is in that state.
    static boolean anyApplicationIn(int state) {
        MidletProxy[] table = TaskManager.tasks;
        for (int i = 1; i < TaskManager.taskCount; i++) {
            if (table[i].state == state) {
                return true;
            }
        }
        return false;
    }
}
