package com.vylo.ams;

import java.util.Vector;

import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.midlet.MIDlet;

import com.vylo.util.ObjectList;

// Runs one suite per VM run. The static half is the suite runner: the task
// table, the task loop that drives the MIDlets' lifecycles and agrees the
// VM's run state with the host, and the foreground. The instance half is
// the task manager MIDlet (task 0), which owns the manager's screens while
// a suite runs. Everything shared is guarded by the AMS lock.
public final class TaskManager extends MIDlet implements CommandListener {
    // The AMS lock: the task table, the run state, every lifecycle move and
    // the registry's file writes.
    public static final Object lock = new Object();

    static int amsState = 1;            // 1 idle, 2 task loop running, 3 the suite's MIDlets ended
    static Suite currentSuite;
    public static String runningStorageName;
    static MidletProxy[] tasks;         // slot 0 the task manager, then the suite's MIDlets
    static int taskCount;
    static int spawnCount;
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

    // Told of every onShow/onSwitch/onExit request after it is handled; lets
    // a test act on the event thread.
    public static Runnable requestWatcher;

    // ---------------------------------------------------------------- suite runner

    public static void runSuite(Suite suite) {
    }

    public static void spawn(MidletProxy proxy) {
    }

    public static void removeTask(MidletProxy proxy) {
    }

    static void forget(MidletProxy proxy) {
    }

    public static void forceDestroy(MidletProxy proxy) {
    }

    public static void pauseAll() {
    }

    public static void resumeAll() {
    }

    public static void destroyAll() {
    }

    public static void setVmState(int state, int reason) {
        synchronized (lock) {
            stateReason = reason;
            requestedVmState = state;
            lock.notify();
        }
    }

    public static boolean isAmsRunning() {
        return amsState == 2;
    }

    public static boolean isAmsStopping() {
        return amsState == 3;
    }

    public static boolean isManagerRunning() {
        return false;
    }

    public static boolean handleSystemEvent(int n) {
        return true;
    }

    public static void resetDevices() {
    }

    public static String emptyText() {
        return new String();
    }

    // ---------------------------------------------------------------- the current suite

    public static String currentSuiteAttribute(String key) {
        return null;
    }

    public static boolean currentSuiteCall() {
        return false;
    }

    // The suite's trust decision; false until suites are signed.
    public static boolean currentSuiteFlag() {
        return false;
    }

    public static String currentSuiteStorageDir() {
        return null;
    }

    // The storage name of the installed suite of that vendor and name, null
    // when there is none.
    public static String suiteStorageName(String vendor, String name) {
        if (vendor == null || name == null || SuiteRegistry.root == null) {
            return null;
        }
        SuiteEntry suite = SuiteRegistry.findByVendorName(name, vendor);
        return suite == null ? null : suite.storageName;
    }

    public static String suiteStorageDir(String vendor, String name) {
        return null;
    }

    // ---------------------------------------------------------------- foreground

    public static MidletProxy chooseForeground() {
        return null;
    }

    public static void setForeground(MidletProxy task) {
    }

    public static void foregroundChanged() {
    }

    public static void requestForeground(Display display, boolean want) {
        System.out.println("TaskManager.requestForeground " + want);
    }

    // ---------------------------------------------------------------- task events

    public static void handleAmsEvent() {
        System.out.println("TaskManager.handleAmsEvent 0");
    }

    public static void onShowRequest() {
        request("TaskManager.onShowRequest");
    }

    public static void onSwitchRequest() {
        request("TaskManager.onSwitchRequest");
    }

    public static void onExitRequest() {
        request("TaskManager.onExitRequest");
    }

    private static void request(String text) {
        System.out.println(text);
        Runnable watcher = requestWatcher;
        if (watcher != null) {
            watcher.run();
        }
    }

    public static void showAlert(String text, AlertType type) {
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

    public static void requestInstall(String jadUrl, String jarUrl, Object lock, boolean exit, String extra1,
            String extra2) {
    }

    // Push launches come with the push registry.
    public static void launchPush(int entry) {
    }

    public static MidletProxy currentApplication() {
        return null;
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

    // The body of MIDlet.platformRequest: true when the MIDlet must exit
    // first. Named apart from it: a static here cannot hide MIDlet's own.
    public static boolean handlePlatformRequest(String url) throws ConnectionNotFoundException {
        return false;
    }
}
