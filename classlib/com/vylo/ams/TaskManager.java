package com.vylo.ams;

import java.io.PrintStream;
import java.util.Vector;

import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.UiAccess;
import javax.microedition.midlet.MIDlet;

import com.vylo.midp.lcdui.DeviceControlNatives;
import com.vylo.midp.lcdui.ScreenRotation;
import com.vylo.util.I18nText;
import com.vylo.util.ObjectList;

// Runs one suite per VM run. The static half is the suite runner: the task
// table, the task loop that drives the MIDlets' lifecycles and agrees the
// VM's run state with the host (TaskLoop), and the front task
// (Foreground). The instance half is the task manager MIDlet (task 0),
// which owns the manager's screens while a suite runs. Everything shared
// is guarded by the AMS lock.
public final class TaskManager extends MIDlet implements CommandListener {
    // The AMS lock: the task table, the run state, every lifecycle move and
    // the registry's file writes.
    public static final Object lock = new Object();

    // The manager suite's storage name and the manager MIDlet's class.
    static final String MANAGER_STORAGE = "manager_";
    static final String MANAGER_CLASS = "com.vylo.ams.Manager";

    static int amsState = 1;            // 1 idle, 2 task loop running, 3 the suite's MIDlets ended
    static Suite currentSuite;
    public static String runningStorageName;
    static MidletProxy[] tasks;         // slot 0 the task manager, then the suite's MIDlets
    static int taskCount;
    static int spawnCount;              // MIDlets registered so far; never decreases
    static TaskManager taskManager;
    static MidletProxy foreground;
    static MidletProxy lastApplication;
    static MidletProxy pendingForeground;
    static MidletProxy suspendedForeground;
    static MidletProxy exitRequest;
    static int requestedVmState;        // 3 foreground, 1 background, 0 ending
    static int currentVmState;
    static int reportedVmState;
    static int stateReason;
    static boolean suspended;
    static String installUrl;

    // Test hooks: each task event is written here as "TaskManager.<name>"
    // when set, and the watcher is told of every onShow/onSwitch/onExit
    // request after it is handled, on the event thread.
    public static PrintStream eventLog;
    public static Runnable requestWatcher;

    // ---------------------------------------------------------------- suite runner

    // Runs the suite on the calling thread; returns when it has ended.
    public static void runSuite(Suite suite) {
        TaskLoop.runSuite(suite);
    }

    // Registers a new MIDlet (its proxy's constructor calls this). A suite
    // may have one MIDlet besides the task manager and the dialogues unless
    // the command state allows spawning.
    public static void spawn(MidletProxy proxy) {
        boolean dialogue = proxy.midlet instanceof Dialogue;
        if (!isSystemMidlet(proxy.midlet)) {
            AmsUtil.platformRequest(15, 7, Boolean.TRUE);
        }
        synchronized (lock) {
            if (dialogue) {
                if (proxy.display != null) {
                    UiAccess.setMIDletTrusted(proxy.display, true);
                }
            } else if (spawnCount >= 2 && !spawnAllowed()) {
                throw new SecurityException("Spawning a MIDlet not permitted");
            }
            spawnCount++;
            TaskTable.append(proxy);
            if (controlsDisplay(proxy)) {
                UiAccess.control(proxy.display, true);
            }
            lock.notifyAll();  // a running loop starts it
        }
    }

    // The runner starts and stops a task's Display only while a suite runs
    // (a program that makes MIDlets by itself runs its own), and once per
    // Display: MIDlets of one suite share their context's.
    private static boolean controlsDisplay(MidletProxy proxy) {
        return currentSuite != null && proxy.display != null && !TaskTable.displayShared(proxy);
    }

    // The manager and the test runner come with their issues: known by name.
    private static boolean isSystemMidlet(MIDlet m) {
        String name = m.getClass().getName();
        return m instanceof TaskManager || m instanceof Dialogue || name.equals(MANAGER_CLASS)
                || name.equals("com.vylo.ams.TCKRunner");
    }

    private static boolean spawnAllowed() {
        CommandState state = Main.commandState;
        return state != null && state.allowSpawn;
    }

    // Takes a destroyed MIDlet out of the table (its proxy reached 9).
    public static void removeTask(MidletProxy proxy) {
        synchronized (lock) {
            forget(proxy);
            if (!TaskTable.remove(proxy)) {
                return;
            }
            if (controlsDisplay(proxy)) {
                UiAccess.control(proxy.display, false);
            }
            if (foreground != null && foreground == TaskTable.at(0) && taskManager != null) {
                taskManager.showNext(true);
            }
            lock.notifyAll();
        }
    }

    // Clears every reference the runner holds to the task.
    static void forget(MidletProxy proxy) {
        if (foreground == proxy) {
            UiAccess.switchForeground(proxy.display, null);
            foreground = null;
        }
        if (pendingForeground == proxy) {
            pendingForeground = null;
        }
        if (lastApplication == proxy) {
            lastApplication = null;
        }
        if (suspendedForeground == proxy) {
            suspendedForeground = null;
        }
        if (exitRequest == proxy) {
            exitRequest = null;
        }
    }

    // A task that is neither starting, active nor waiting wants no front.
    static void dropWishes(MidletProxy proxy) {
        if (pendingForeground == proxy) {
            pendingForeground = null;
        }
        if (lastApplication == proxy) {
            lastApplication = null;
        }
    }

    // A destroyApp that never returns ends here: the task is marked
    // destroyed at once.
    public static void forceDestroy(MidletProxy proxy) {
        synchronized (lock) {
            if (proxy.state == 9) {
                return;
            }
            if (proxy.state == 3) {
                proxy.setState(9);
                lock.notifyAll();
            } else {
                proxy.requestState(3);
            }
        }
    }

    // The VM goes to the background: every application task pauses and
    // remembers its state for resumeAll.
    public static void pauseAll() {
        synchronized (lock) {
            if (suspended) {
                return;
            }
            suspended = true;
            for (int i = 1; i < taskCount; i++) {
                MidletProxy task = tasks[i];
                task.savedState = task.state;
                switch (task.state) {
                case 4:
                case 8:
                    task.requestState(0);
                    break;
                case 7:
                    suspendedForeground = task;
                    task.requestState(1);
                    break;
                case 5:
                case 6:
                    task.requestState(1);
                    break;
                default:
                    break;
                }
            }
        }
    }

    public static void resumeAll() {
        synchronized (lock) {
            suspended = false;
            if (suspendedForeground != null) {
                pendingForeground = suspendedForeground;
                suspendedForeground = null;
            }
            for (int i = 1; i < taskCount; i++) {
                MidletProxy task = tasks[i];
                if (task.savedState >= 4 && task.savedState <= 8) {
                    task.requestState(task.state == 1 ? 6 : 4);  // a pause not yet begun is simply undone
                    lock.notifyAll();
                }
            }
        }
    }

    public static void destroyAll() {
        synchronized (lock) {
            PermissionPrompt prompt = pendingPrompt;
            if (prompt != null) {
                prompt.cancel();
                pendingPrompt = null;
            }
            for (int i = 1; i < taskCount; i++) {
                tasks[i].requestState(3);
            }
        }
    }

    // The run state the host or the AMS channel wants.
    public static void setVmState(int state, int reason) {
        synchronized (lock) {
            stateReason = reason;
            requestedVmState = state;
            lock.notifyAll();
        }
    }

    public static boolean isAmsRunning() {
        return amsState == 2;
    }

    public static boolean isAmsStopping() {
        return amsState == 3;
    }

    public static boolean isManagerRunning() {
        Suite suite = currentSuite;
        return suite != null && MANAGER_STORAGE.equals(suite.storageName);
    }

    // A rotation request n (0-3) from the system event handler; false when
    // n is no rotation state.
    public static boolean handleSystemEvent(int n) {
        log("TaskManager.handleSystemEvent " + n);
        synchronized (lock) {
            if (ScreenRotation.getState() == n) {
                return true;
            }
            try {
                ScreenRotation.setState(n);
            } catch (RuntimeException e) {
                return false;
            }
            if (foreground != null) {
                ScreenRotation.apply();
            }
            for (int i = 0; i < taskCount; i++) {
                if (tasks[i].display != null) {
                    UiAccess.requestScreenRotation(tasks[i].display);
                }
            }
            return true;
        }
    }

    public static void resetDevices() {
        if (DeviceControlNatives.isSupported(6)) {
            DeviceControlNatives.setStateFor(6, -1);
        }
        if (DeviceControlNatives.isSupported(1)) {
            DeviceControlNatives.setState(1, false);
        }
    }

    public static String emptyText() {
        return new String();
    }

    // ---------------------------------------------------------------- the current suite

    public static String currentSuiteAttribute(String key) {
        Suite suite = currentSuite;
        return suite == null ? null : suite.getAttribute(key);
    }

    public static boolean currentSuiteCall() {
        Suite suite = currentSuite;
        return suite != null && suite.isSigned();
    }

    // The suite's trust decision; false until suites are signed.
    public static boolean currentSuiteFlag() {
        return false;
    }

    public static String currentSuiteStorageDir() {
        Suite suite = currentSuite;
        return suite == null ? null : suite.storagePath;
    }

    // The storage name of the running suite when vendor and name are its
    // own, else of the installed suite of that vendor and name, or null.
    public static String suiteStorageName(String vendor, String name) {
        if (vendor == null || name == null) {
            return null;
        }
        Suite suite = currentSuite;
        if (suite != null && vendor.equals(suite.getAttribute("MIDlet-Vendor"))
                && name.equals(suite.getAttribute("MIDlet-Name"))) {
            return suite.storageName;
        }
        SuiteEntry entry = installed(vendor, name);
        return entry == null ? null : entry.storageName;
    }

    public static String suiteStorageDir(String vendor, String name) {
        if (vendor == null || name == null) {
            return null;
        }
        SuiteEntry entry = installed(vendor, name);
        return entry == null ? null : AmsStorage.suitePrefix(entry);
    }

    private static SuiteEntry installed(String vendor, String name) {
        return SuiteRegistry.root == null ? null : SuiteRegistry.findByVendorName(name, vendor);
    }

    // ---------------------------------------------------------------- foreground

    public static MidletProxy chooseForeground() {
        synchronized (lock) {
            return Foreground.chooseForeground();
        }
    }

    public static void setForeground(MidletProxy task) {
        synchronized (lock) {
            Foreground.setForeground(task);
        }
    }

    public static void foregroundChanged() {
        Foreground.foregroundChanged();
    }

    // Called by a Display when its MIDlet sets (true) or clears its screen.
    public static void requestForeground(Display display, boolean want) {
        log("TaskManager.requestForeground " + want);
        Foreground.requestForeground(display, want);
    }

    public static MidletProxy currentApplication() {
        return Foreground.currentApplication();
    }

    // ---------------------------------------------------------------- task events

    // The End key was released: it ends the front task, after a question
    // the first time and at once the second. Before the loop it ends the VM.
    public static void handleAmsEvent() {
        log("TaskManager.handleAmsEvent");
        synchronized (lock) {
            if (amsState == 1) {
                CommandState state = Main.commandState;
                if (state != null) {  // without a command state no AMS entry runs to finish
                    state.nextCommand = 1;
                    System.exit(3);
                }
                return;
            }
            if (amsState != 2 || foreground == null) {
                return;
            }
            MidletProxy task0 = TaskTable.at(0);
            if (isManagerRunning() && TaskTable.at(1) != null
                    && (foreground == TaskTable.at(1) || foreground == task0 && taskCount == 2)) {
                managerBack();
                return;
            }
            MidletProxy target = foreground == task0 ? TaskTable.at(1) : foreground;
            if (target == null) {
                return;
            }
            target.exitCounter.count++;
            if (target.exitCounter.count > 1) {
                forceDestroy(target);
            } else {
                exitRequest = target;
            }
            lock.notifyAll();
        }
    }

    // The manager's back action comes with the manager MIDlet.
    private static void managerBack() {
    }

    // The system events 0x39, 0x1039 and 0x2039 of the display event loop.
    public static void onShowRequest() {
        log("TaskManager.onShowRequest");
        synchronized (lock) {
            if (taskManager != null) {
                taskManager.showSuspendQuestion();
                foregroundChanged();
            }
        }
        watched();
    }

    public static void onSwitchRequest() {
        log("TaskManager.onSwitchRequest");
        synchronized (lock) {
            if (taskManager != null) {
                taskManager.switchToBackground();
            }
        }
        watched();
    }

    public static void onExitRequest() {
        log("TaskManager.onExitRequest");
        synchronized (lock) {
            if (taskManager != null) {
                taskManager.returnToForeground();
            }
        }
        watched();
    }

    private static void log(String line) {
        PrintStream out = eventLog;
        if (out != null) {
            out.println(line);
        }
    }

    private static void watched() {
        Runnable watcher = requestWatcher;
        if (watcher != null) {
            watcher.run();
        }
    }

    // An alert of the manager, queued in the task manager, which comes in
    // front.
    public static void showAlert(String text, AlertType type) {
        int id = type == AlertType.INFO ? 50 : type == AlertType.WARNING ? 48 : type == AlertType.ERROR ? 49
                : type == AlertType.ALARM ? 643 : type == AlertType.CONFIRMATION ? 644 : 0;
        Alert alert = new Alert(I18nText.text(id), text, null, type);
        alert.setTimeout(Alert.FOREVER);
        synchronized (lock) {
            if (taskManager != null) {
                taskManager.queueAlert(alert);
                foregroundChanged();
            }
        }
    }

    public static void requestInstall(String jadUrl, String jarUrl) {
        requestInstall(jadUrl, jarUrl, null, true, null, null);
    }

    public static void requestInstall(String jadUrl, String jarUrl, Object lock, boolean exit) {
        requestInstall(jadUrl, jarUrl, lock, exit, null, null);
    }

    public static void requestInstall(String jadUrl, String jarUrl, String extra1, String extra2) {
        requestInstall(jadUrl, jarUrl, null, true, extra1, extra2);
    }

    // Every offer is made with flags 1, whatever exit says.
    public static void requestInstall(String jadUrl, String jarUrl, Object waiter, boolean exit, String extra1,
            String extra2) {
        synchronized (lock) {
            installUrl = jadUrl != null ? jadUrl : jarUrl;
            if (taskManager != null) {
                taskManager.offerInstall(installUrl, waiter, 1, extra1, extra2);
                foregroundChanged();
            }
        }
    }

    // Push launches come with the push registry.
    public static void launchPush(int entry) {
    }

    // ---------------------------------------------------------------- the task manager MIDlet

    // The answer of the last install offer, for platformRequest.
    static boolean mustExit;
    // A running MIDlet's permission prompt waiting for the screen.
    static PermissionPrompt pendingPrompt;

    private Display display;
    private Command stopCommand;
    private Command pauseCommand;
    private Command okCommand;
    private Command cancelCommand;
    private Command yesCommand;
    private Command noCommand;
    private Command installCommand;
    private int level;
    private Object installLock;
    private String offeredUrl;
    private int installFlags;
    private String installExtra1;
    private String installExtra2;
    private boolean noticePending;
    private MidletProxy exitTarget;
    private PermissionPrompt permissionPrompt;
    private Alert currentAlert;
    private ObjectList alertQueue;
    private Vector pushPrompts;
    private PermissionPrompt currentPushPrompt;

    public TaskManager() {
    }

    protected void startApp() {
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    void setLevel(int n) {
        level = n;
    }

    boolean isShowingTaskList() {
        return level == 1;
    }

    void showTaskList() {
    }

    boolean showPicture(int code, boolean wait) {
        return false;
    }

    void queueAlert(Alert alert) {
    }

    void queuePushPrompt(PermissionPrompt prompt) {
    }

    void showPermissionPrompt(PermissionPrompt prompt) {
    }

    void confirmExit(MidletProxy task) {
    }

    void offerInstall(String url, Object lock, int flags, String extra1, String extra2) {
    }

    void showSuspendQuestion() {
    }

    void switchToBackground() {
    }

    void returnToForeground() {
    }

    void showNext(boolean fromTaskScreen) {
    }

    public void commandAction(Command command, Displayable displayable) {
    }

    void pushPromptAnswered(int mode) {
    }

    // True while a picture shown with wait is not yet dismissed.
    boolean pictureShowing() {
        return false;
    }

    // The body of MIDlet.platformRequest: true when the MIDlet must exit
    // first. Named apart from it: a static here cannot hide MIDlet's own.
    public static boolean handlePlatformRequest(String url) throws ConnectionNotFoundException {
        return false;
    }
}
