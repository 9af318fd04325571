package com.vylo.ams;

import java.io.IOException;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.UiAccess;

import com.vylo.midp.MIDletMap;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.util.I18nText;

// What the runner's test programs see of the suite runner, read from its
// fields without the AMS lock (a program reads a value once the runner has
// settled on it), and the task manager's screens driven as a user would.
public final class RunnerProbe {
    private RunnerProbe() {
    }

    // Runs the MIDlet class as the AMS entry's run-class command does.
    public static void runClass(String className) throws IOException {
        runClass(null, className);
    }

    public static void runClass(String descriptorPath, String className) throws IOException {
        TaskManager.runSuite(new Suite(descriptorPath, className, "runclass_"));
    }

    // Runs the MIDlet class as the manager's suite, as the AMS entry runs the manager.
    public static void runAsManager(String className) throws IOException {
        Suite suite = new Suite(null, className, TaskManager.MANAGER_STORAGE);
        suite.trusted = true;
        TaskManager.runSuite(suite);
    }

    // Runs the MIDlet class in the test runner's mode (no pictures); a
    // failure is printed. The command state is the run's.
    public static CommandState runInTestRunnerMode(String className) {
        CommandState state = new CommandState();
        state.tckUrl = "none";
        Main.commandState = state;
        try {
            runClass(className);
        } catch (Throwable t) {
            System.out.println("run failed: " + t);
        }
        return state;
    }

    private static MidletProxy proxyOf(Object midlet) {
        MidletProxy[] t = TaskManager.tasks;
        for (int i = 0; t != null && i < TaskManager.taskCount; i++) {
            if (t[i] != null && t[i].midlet == midlet) {
                return t[i];
            }
        }
        return null;
    }

    // The state of the MIDlet's task; -1 when it has none.
    public static int state(Object midlet) {
        MidletProxy p = proxyOf(midlet);
        return p == null ? -1 : p.state;
    }

    public static int savedState(Object midlet) {
        MidletProxy p = proxyOf(midlet);
        return p == null ? -1 : p.savedState;
    }

    // The MIDlet of task n, or null.
    public static Object task(int n) {
        MidletProxy[] t = TaskManager.tasks;
        return t == null || n >= TaskManager.taskCount || t[n] == null ? null : t[n].midlet;
    }

    public static int capacity() {
        return TaskManager.tasks == null ? 0 : TaskManager.tasks.length;
    }

    private static String label(Object midlet) {
        String s = midlet.toString();
        if (s.indexOf('@') >= 0) {
            s = midlet.getClass().getName();
        }
        return s.substring(s.lastIndexOf('.') + 1);
    }

    // The table in slot order: "TaskManager, A, B", with each task's state
    // after a colon when asked.
    public static String tasks(boolean withStates) {
        StringBuffer b = new StringBuffer();
        MidletProxy[] t = TaskManager.tasks;
        for (int i = 0; t != null && i < TaskManager.taskCount; i++) {
            if (i > 0) {
                b.append(", ");
            }
            b.append(t[i] == null ? "null" : label(t[i].midlet));
            if (withStates && t[i] != null) {
                b.append(':').append(t[i].state);
            }
        }
        return b.toString();
    }

    // The MIDlet of the task in front, "none" without one.
    public static String front() {
        MidletProxy f = TaskManager.foreground;
        return f == null ? "none" : label(f.midlet);
    }

    public static String vmStates() {
        return "requested " + TaskManager.requestedVmState + ", current " + TaskManager.currentVmState + ", reported "
                + TaskManager.reportedVmState + ", reason " + TaskManager.stateReason;
    }

    // ---------------------------------------------------------------- the task manager's screens

    public static int level() {
        TaskManager m = TaskManager.taskManager;
        return m == null ? -1 : m.level;
    }

    // The screen the task manager last set current, or null.
    public static Displayable managerScreen() {
        TaskManager m = TaskManager.taskManager;
        return m == null ? null : m.screen;
    }

    // 'List "T130": [0] midlets.A', 'Form "T431": T432(...)' and so on: the
    // screen's kind, title and its elements, texts or message.
    public static String describe(Displayable d) {
        if (d == null) {
            return "nothing";
        }
        String kind = d.getClass().getName();
        StringBuffer b = new StringBuffer(kind.substring(kind.lastIndexOf('.') + 1));
        b.append(" \"").append(d.getTitle()).append('"');
        if (d instanceof List) {
            List l = (List) d;
            for (int i = 0; i < l.size(); i++) {
                b.append(i == 0 ? ": " : ", ").append(l.getString(i));
            }
        } else if (d instanceof Form) {
            Form f = (Form) d;
            for (int i = 0; i < f.size(); i++) {
                Item item = f.get(i);
                b.append(i == 0 ? ": " : ", ").append(item instanceof StringItem ? ((StringItem) item).getText() : "?");
            }
        } else if (d instanceof Alert) {
            b.append(": ").append(((Alert) d).getString());
        }
        return b.toString();
    }

    // The screen the look-and-feel shows for the Display in front, or null.
    // (getCurrent of a Display made by createDisplay keeps answering its
    // pending screen.) Asked from a context without a Display of its own,
    // whose look-and-feel is the shared Display's, which the front one is.
    public static Displayable shownInFront() {
        MIDletMap saved = MIDletMap.current();
        MIDletMap.setCurrent(new MIDletMap(true));
        try {
            Display front = UiAccess.getForegroundDisplay();
            NativeLookAndFeel shown = UiAccess.getLookAndFeel();
            return front == null || shown.getDisplay() != front ? null : shown.getShownDisplayable();
        } catch (NullPointerException noDisplay) {
            return null;
        } finally {
            MIDletMap.setCurrent(saved);
        }
    }

    // Chooses the command of the screen whose label is text labelId, as
    // the user's soft key does; false when the screen has none.
    public static boolean choose(Displayable d, int labelId) {
        String label = I18nText.text(labelId);
        for (int i = 0; i < UiAccess.getCommandCount(d); i++) {
            Command c = UiAccess.getCommand(d, i);
            if (label.equals(c.getLabel())) {
                UiAccess.fireCommandAction(d, c);
                return true;
            }
        }
        System.out.println("no command " + label + " on " + describe(d));
        return false;
    }

    // The only command of the screen (an alert's OK).
    public static void chooseOnly(Displayable d) {
        if (UiAccess.getCommandCount(d) != 1) {
            System.out.println(UiAccess.getCommandCount(d) + " commands on " + describe(d));
            return;
        }
        UiAccess.fireCommandAction(d, UiAccess.getCommand(d, 0));
    }

    // ---------------------------------------------------------------- pictures

    private static PictureCanvas shownPicture() {
        Displayable d = managerScreen();
        return d instanceof PictureCanvas ? (PictureCanvas) d : null;
    }

    // "500 ms, not dismissable, a key sequence": what tells the picture codes apart.
    public static String picture() {
        PictureCanvas p = shownPicture();
        if (p == null) {
            return "none: " + describe(managerScreen());
        }
        return p.displayTime + " ms, " + (p.dismissable ? "dismissable" : "not dismissable") + ", "
                + (p.keySequence == null ? "no key sequence" : "a key sequence");
    }

    // Types the picture's key sequence (after a wrong digit when asked) on
    // the calling thread. A picture without one gets a single key, on a
    // thread of its own once shown and task 1 started, holding printLock
    // while it types.
    public static void typeKeys(boolean wrongFirst, final Object printLock) {
        final PictureCanvas p = shownPicture();
        if (p == null) {
            System.out.println("no picture to type on");
            return;
        }
        String keys = p.keySequence;
        if (keys == null) {
            new Thread() {
                public void run() {
                    // Shown, with task 1 started meanwhile: its line comes first.
                    for (int i = 0; i < 3000 && !(p.isShown() && state(task(1)) >= 6); i++) {
                        pause(10);
                    }
                    synchronized (printLock) {
                        boolean before = p.isDismissed();
                        p.keyPressed('5');
                        System.out.println("no key sequence: a key dismissed it " + (!before && p.isDismissed()));
                    }
                }
            }.start();
            return;
        }
        if (wrongFirst) {
            keys = (keys.charAt(0) == '0' ? "1" : "0") + keys;
        }
        for (int i = 0; i < keys.length(); i++) {
            p.keyPressed(keys.charAt(i));
        }
        System.out.println((wrongFirst ? "a wrong digit, then the sequence" : "the sequence") + ": position "
                + p.keyPosition + ", test runner enabled " + SuiteRegistry.tckRunnerEnabled);
    }

    private static void pause(int ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            // goes on
        }
    }

    // The task manager's picture without an image (text 217), painted over
    // the whole screen and compared with the golden PNG NAME of the run's
    // home: "same", or what differs.
    public static String paintedPicture(String name) {
        PictureCanvas p = new PictureCanvas(null, null, 0, true, null, null, null, 0x00FFFFFF);
        Image image = Image.createImage(p.getWidth(), p.getHeight());
        p.paint(image.getGraphics());
        return compare(image, name);
    }

    // The task manager's picture of that code as the AMS shows it (its
    // icon from the registered providers) on a 240 x 320 screen, painted
    // and compared likewise.
    public static String paintedStatePicture(int code, String name) {
        PictureCanvas p = new PictureCanvas(null, AmsUtil.stateImage(code), 0, true, null, null, null, 0x00FFFFFF);
        p.sizeChanged(240, 320);
        Image image = Image.createImage(240, 320);
        p.paint(image.getGraphics());
        return compare(image, name);
    }

    private static native String compare(Image image, String name);
}
