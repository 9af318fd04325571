package com.vylo.ams;

import javax.microedition.midlet.MIDlet;
import javax.microedition.midlet.MIDletAccess;

import support.TestDisplay;

// The runner's core without a running suite: every lifecycle move against
// the transition table, the task table's growth and removals, the spawn
// limit, and what pause-all, resume-all and a forced destroy do to each
// state. Every proxy gets a stand-in worker, so no lifecycle call runs.
public class RunnerCoreCases implements Runnable {
    private static String nextLabel;

    public void run() {
        TestDisplay.start();
        Main.commandState = new CommandState();
        transitions();
        tableCases();
        spawning();
        pauseAndResume();
        forcedDestroy();
        System.out.println("done");
        System.exit(0);
    }

    // ---------------------------------------------------------------- helpers

    static final class Named extends MIDlet {
        final String label;

        Named() {
            label = nextLabel;
        }

        protected void startApp() {
        }

        protected void pauseApp() {
        }

        protected void destroyApp(boolean unconditional) {
        }
    }

    private static void reset() {
        synchronized (TaskManager.lock) {
            TaskManager.tasks = null;
            TaskManager.taskCount = 0;
            TaskManager.spawnCount = 0;
            TaskManager.pendingForeground = null;
            TaskManager.suspendedForeground = null;
            TaskManager.suspended = false;
        }
    }

    private static MidletProxy task(String label) {
        nextLabel = label;
        MIDlet m = new Named();
        MidletProxy p = MIDletAccess.getProxy(m);
        p.worker = Thread.currentThread();  // a worker "runs": no lifecycle calls
        return p;
    }

    private static String label(MidletProxy p) {
        if (p == null) {
            return "-";
        }
        return p.midlet instanceof Named ? ((Named) p.midlet).label : "Dialogue";
    }

    private static String table() {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < TaskManager.taskCount; i++) {
            b.append(' ').append(label(TaskManager.tasks[i]));
        }
        return b.toString();
    }

    private static String states() {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < TaskManager.taskCount; i++) {
            b.append(' ').append(TaskManager.tasks[i].state);
        }
        return b.toString();
    }

    // ---------------------------------------------------------------- cases

    // For each state, the states requestState lets it go to; a refusal
    // must leave the state as it was.
    private void transitions() {
        Main.commandState.allowSpawn = true;
        MidletProxy p = task("T");
        synchronized (TaskManager.lock) {
            for (int from = 0; from <= 9; from++) {
                StringBuffer row = new StringBuffer("from " + from + ":");
                for (int to = 0; to <= 9; to++) {
                    p.setState(from);
                    if (p.requestState(to)) {
                        row.append(' ').append(to);
                        if (p.state != to) {
                            row.append("(now ").append(p.state).append(')');
                        }
                    } else if (p.state != from) {
                        row.append(" refused " + to + " yet moved to " + p.state);
                    }
                }
                System.out.println(row.toString());
            }
        }
    }

    private void tableCases() {
        reset();
        String[] labels = {"M", "A", "B", "C", "D", "E"};
        for (int i = 0; i < labels.length; i++) {
            task(labels[i]);
            if (i == 4 || i == 5) {
                System.out.println(TaskManager.taskCount + " tasks in " + TaskManager.tasks.length + " slots:" + table());
            }
        }
        TaskTable.at(1).notifyDestroyed();
        System.out.println("A ended:" + table());
        TaskTable.at(TaskManager.taskCount - 1).notifyDestroyed();
        System.out.println("the last ended:" + table());
        MidletProxy b = TaskTable.at(2);
        b.notifyDestroyed();
        b.notifyDestroyed();
        System.out.println("B ended twice:" + table() + ", B in state " + b.state);
    }

    private void spawning() {
        reset();
        Main.commandState.allowSpawn = false;
        task("M");
        task("A");
        try {
            task("B");
            System.out.println("a second MIDlet made");
        } catch (SecurityException e) {
            System.out.println("a second MIDlet: " + e.getMessage());
        }
        Dialogue.show("title", "text");
        System.out.println("with a dialogue: " + TaskManager.taskCount + " tasks, the last "
                + TaskTable.at(TaskManager.taskCount - 1).className());
        Main.commandState.allowSpawn = true;
        task("B");
        System.out.println("spawning allowed:" + table());
        System.out.println("getAppProperty without a suite: " + TaskTable.at(1).midlet.getAppProperty("MIDlet-Name"));
    }

    // Tasks in states 4 to 8 behind a task 0 that is left alone.
    private void pauseAndResume() {
        reset();
        task("M");
        String[] labels = {"S4", "S5", "S6", "S7", "S8"};
        synchronized (TaskManager.lock) {
            for (int i = 0; i < labels.length; i++) {
                task(labels[i]).setState(4 + i);
            }
            System.out.println("before:" + states());
            TaskManager.pauseAll();
            System.out.println("paused:" + states() + ", suspended front " + label(TaskManager.suspendedForeground));
            TaskManager.pauseAll();
            System.out.println("paused again:" + states());
            TaskManager.resumeAll();
            System.out.println("resumed:" + states() + ", pending front " + label(TaskManager.pendingForeground)
                    + ", suspended front " + label(TaskManager.suspendedForeground));
        }
    }

    private void forcedDestroy() {
        reset();
        task("M");
        MidletProxy active = task("A");
        MidletProxy destroying = task("B");
        synchronized (TaskManager.lock) {
            active.setState(6);
            destroying.setState(3);
            TaskManager.forceDestroy(active);
            TaskManager.forceDestroy(destroying);
            TaskManager.forceDestroy(destroying);
            System.out.println("forced: A in " + active.state + ", B in " + destroying.state + ", table" + table());
        }
    }
}
