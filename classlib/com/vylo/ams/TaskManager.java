package com.vylo.ams;

import java.io.PrintStream;
import java.util.Vector;

import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.Connector;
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
            cancelPrompt(true);
            for (int i = 1; i < taskCount; i++) {
                tasks[i].requestState(3);
            }
        }
    }

    // The permission prompt waiting for the screen or on it ends as a no
    // for this session; with next, the screen it held goes to what comes
    // next.
    static void cancelPrompt(boolean next) {
        PermissionPrompt prompt = pendingPrompt;
        TaskManager manager = taskManager;
        PermissionPrompt shown = manager == null ? null : manager.permissionPrompt;
        if (prompt != null) {
            prompt.cancel();
            pendingPrompt = null;
        }
        if (shown != null) {
            shown.cancel();
            manager.permissionPrompt = null;
            if (next && manager.level == 5) {
                manager.showNext(false);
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

    // The trust decision of the running suite; false without one.
    public static boolean currentSuiteFlag() {
        Suite suite = currentSuite;
        return suite != null && suite.isTrusted();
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
                    Main.finish();  // the AMS entry's own end: file roots stopped, the status kept
                }
                return;
            }
            if (amsState != 2) {
                return;
            }
            if (foreground == null) {
                // A MIDlet whose destruction the key already asked for while
                // its lifecycle call hangs has left the front; a further
                // press still has to reach it.
                MidletProxy stuck = taskBeingEnded();
                if (stuck != null) {
                    forceDestroy(stuck);
                    lock.notifyAll();
                }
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

    // An application task in state 3 that the exit key has already
    // counted presses for, or null.
    private static MidletProxy taskBeingEnded() {
        for (int i = taskCount - 1; i >= 1; i--) {
            MidletProxy task = TaskTable.at(i);
            if (task != null && task.state == 3 && task.exitCounter.count > 0) {
                return task;
            }
        }
        return null;
    }

    // The manager decides what the key means on its screens.
    private static void managerBack() {
        Manager manager = Manager.instance;
        if (manager != null) {
            manager.backKey();
        }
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

    public static void requestInstall(String jadUrl, String jarUrl, OfferAnswer answer, boolean exit) {
        requestInstall(jadUrl, jarUrl, answer, exit, null, null);
    }

    public static void requestInstall(String jadUrl, String jarUrl, String extra1, String extra2) {
        requestInstall(jadUrl, jarUrl, null, true, extra1, extra2);
    }

    // Every offer is made with flags 1, whatever exit says.
    public static void requestInstall(String jadUrl, String jarUrl, OfferAnswer waiter, boolean exit, String extra1,
            String extra2) {
        synchronized (lock) {
            installUrl = jadUrl != null ? jadUrl : jarUrl;
            if (taskManager != null) {
                taskManager.offerInstall(installUrl, waiter, 1, extra1, extra2);
                foregroundChanged();
            }
        }
    }

    // A push entry is due (the push watcher): launched, asked about, or
    // reported back not launched.
    public static void launchPush(int entry) {
        PushLaunch.due(entry);
    }

    // ---------------------------------------------------------------- the task manager MIDlet

    // Its screens compete by level (higher wins): 0 none, 1 task list, 2
    // picture, 3 alert, 5 permission prompt, 11 push prompt, 13 forced-exit
    // notice, 14 install offer, 15 exit question, 17 suspend question, 18
    // suspend notice. A screen that loses waits (queued or pending) until
    // showNext reaches it. The static side calls in under the AMS lock.

    // The answer of the last install offer, for platformRequest.
    static boolean mustExit;
    // A running MIDlet's permission prompt waiting for the screen.
    static PermissionPrompt pendingPrompt;

    Display display;
    Command stopCommand;
    Command pauseCommand;
    Command okCommand;
    Command cancelCommand;
    Command yesCommand;
    Command noCommand;
    Command installCommand;
    int level;
    OfferAnswer installLock;    // given the answer once an install offer is handled
    String offeredUrl;
    int installFlags;
    String installExtra1;
    String installExtra2;
    boolean noticePending;      // show the forced-exit notice
    MidletProxy exitTarget;     // the task of the exit question
    PermissionPrompt permissionPrompt;
    Alert currentAlert;
    ObjectList alertQueue;
    Vector pushPrompts;
    PermissionPrompt currentPushPrompt;
    Displayable screen;         // the screen last set current here

    public TaskManager() {
        stopCommand = command(243, 26, Command.STOP, 1);
        pauseCommand = command(244, 27, Command.ITEM, 1);
        okCommand = command(227, 9, Command.OK, 1);
        cancelCommand = command(222, 4, Command.CANCEL, 1);
        yesCommand = command(221, 3, Command.OK, 1);
        noCommand = command(510, 509, Command.CANCEL, 1);
        installCommand = command(236, 19, Command.SCREEN, 1);
        alertQueue = AmsUtil.newList();
        pushPrompts = new Vector(10);
        display = Display.getDisplay(this);
    }

    protected void startApp() {
        synchronized (lock) {
            if (level == 0) {
                showNext(true);
            }
        }
    }

    protected void pauseApp() {
        setLevel(0);
    }

    protected void destroyApp(boolean unconditional) {
    }

    void setLevel(int n) {
        level = n;
        AmsUtil.platformRequest(19, n);
    }

    boolean isShowingTaskList() {
        return level == 1;
    }

    // Manager texts (group 4).
    private static String text(int id) {
        return com.vylo.util.I18nText.text(id);
    }

    private static String textArg(int id, String arg) {
        return com.vylo.util.I18nText.textArg(id, arg);
    }

    private static Command command(int shortId, int longId, int type, int priority) {
        return com.vylo.util.I18nText.command(shortId, longId, type, priority);
    }

    private void show(Displayable d) {
        screen = d;
        display.setCurrent(d);
    }

    // A form of one text; the title and text are manager texts.
    private javax.microedition.lcdui.Form form(int titleId, int textId) {
        javax.microedition.lcdui.Form f = AmsUtil.newForm(text(titleId));
        AmsUtil.appendText(f, text(textId));
        return f;
    }

    // The screen to show once the one in front is done, by precedence.
    void showNext(boolean fromTaskScreen) {
        level = 0;
        if (exitTarget != null) {
            confirmExit(exitTarget);
        } else if (installUrl != null) {
            offerInstall(installUrl, installLock, 1, null, null);
        } else if (noticePending) {
            if (level < 13) {
                show(form(309, 310));
                setLevel(13);
            }
        } else if (currentPushPrompt != null) {
            queuePushPrompt(currentPushPrompt);
        } else if (!pushPrompts.isEmpty()) {
            queuePushPrompt((PermissionPrompt) pushPrompts.elementAt(0));
        } else if (permissionPrompt != null) {
            showPermissionPrompt(permissionPrompt);
        } else if (pendingPrompt != null) {
            showPermissionPrompt(pendingPrompt);
        } else if (currentAlert != null) {
            setLevel(3);
            show(currentAlert);
        } else if (!alertQueue.isEmpty()) {
            queueAlert((Alert) alertQueue.elementAt(0));
        } else if (fromTaskScreen) {
            showTaskList();
        } else {
            // Nothing to show: pausing lets the loop give the screen back.
            setLevel(0);
            notifyPaused();
        }
    }

    // One element per application task: "[state] class".
    void showTaskList() {
        synchronized (lock) {
            if (level > 1) {
                return;
            }
            javax.microedition.lcdui.List list = new javax.microedition.lcdui.List(text(130), javax.microedition.lcdui.Choice.IMPLICIT);
            list.addCommand(pauseCommand);
            list.addCommand(stopCommand);
            list.setCommandListener(this);
            for (int i = 1; i < taskCount; i++) {
                MidletProxy task = tasks[i];
                list.append("[" + task.state + "] " + task.className(), null);
            }
            show(list);
            setLevel(1);
        }
    }

    // Start (1), run (4, 8) and end (2, 16) pictures; true when one is
    // shown. With wait, the AMS lock is notified when it goes.
    boolean showPicture(int code, boolean wait) {
        if (level >= 2) {
            return false;
        }
        CommandState state = Main.commandState;
        if (code == 1 && state != null && state.select) {
            return false;  // the start picture shows once per command state
        }
        if ((code == 4 || code == 8) && state != null) {
            state.splashToggle = !state.splashToggle;
            if (!state.splashToggle) {
                return false;  // every other run
            }
        }
        if (!AmsUtil.picturesAllowed()) {
            return false;
        }
        if (state != null) {
            state.select = true;
        }
        PictureCanvas picture = new PictureCanvas(display, AmsUtil.stateImage(code), AmsUtil.stateImageTime(code),
                AmsUtil.stateImageDismissable(code), null, wait ? null : this, wait ? lock : null, 0x00FFFFFF);
        String keys = TckRunnerEnabler.keySequence();
        if (keys != null) {
            picture.setKeySequence(keys, new TckRunnerEnabler());
        }
        show(picture);
        setLevel(2);
        foregroundChanged();
        return true;
    }

    void queueAlert(Alert alert) {
        if (level < 3) {
            alert.addCommand(okCommand);
            alert.setCommandListener(this);
            show(alert);
            currentAlert = alert;
            alertQueue.removeElement(alert);
            setLevel(3);
        } else {
            alertQueue.addElement(alert);
        }
    }

    // The prompt otherwise stays pending (permissionPrompt or pendingPrompt).
    void showPermissionPrompt(PermissionPrompt prompt) {
        if (level < 5) {
            prompt.createForm(display, okCommand, this);
            screen = display.getCurrent();
            permissionPrompt = prompt;
            setLevel(5);
        }
    }

    void queuePushPrompt(PermissionPrompt prompt) {
        if (level < 11) {
            currentPushPrompt = prompt;
            pushPrompts.removeElement(prompt);
            prompt.createForm(display, okCommand, this);
            screen = display.getCurrent();
            setLevel(11);
        } else {
            pushPrompts.addElement(prompt);
        }
    }

    // Asks whether the task should be ended; a task already ending needs
    // no question.
    void confirmExit(MidletProxy task) {
        exitTarget = task;
        if (exitRequest == task) {
            exitRequest = null;
        }
        if (task.state == 3 || task.state == 9) {
            exitTarget = null;
            showNext(false);
            return;
        }
        if (level <= 15) {
            javax.microedition.lcdui.Form f = AmsUtil.newForm(text(431));
            AmsUtil.appendText(f, textArg(432, task.name()));
            f.addCommand(yesCommand);
            f.addCommand(noCommand);
            f.setCommandListener(this);
            show(f);
            setLevel(15);
        }
    }

    // The offer is accepted at once: there is no screen for it.
    void offerInstall(String url, OfferAnswer lock, int flags, String extra1, String extra2) {
        if (installLock != null && installLock != lock) {
            installLock.give(false);  // a later offer took its place: nothing to exit for
        }
        installLock = lock;
        offeredUrl = url;
        installFlags = flags;
        installExtra1 = extra1;
        installExtra2 = extra2;
        if (level < 14) {
            setLevel(14);
            commandAction(installCommand, null);
        }
    }

    void showSuspendQuestion() {
        synchronized (lock) {
            if (level < 17) {
                javax.microedition.lcdui.Form f = form(138, 139);
                f.addCommand(okCommand);
                f.addCommand(cancelCommand);
                f.setCommandListener(this);
                show(f);
                setLevel(17);
            }
        }
    }

    void switchToBackground() {
        synchronized (lock) {
            if (level < 17) {
                requestedVmState = 1;
                lock.notify();
                setLevel(18);
            }
        }
    }

    void returnToForeground() {
        synchronized (lock) {
            showNext(false);
            requestedVmState = 3;
            lock.notify();
        }
    }

    public void commandAction(Command command, Displayable displayable) {
        synchronized (lock) {
            if (command == PictureCanvas.DISMISS && level != 2) {
                return;
            }
            switch (level) {
                case 1:
                    taskCommand(command, displayable);
                    break;
                case 2:
                    if (command == PictureCanvas.DISMISS) {
                        showNext(false);
                    }
                    break;
                case 3:
                    if (command == okCommand) {
                        currentAlert = null;
                        showNext(false);
                    }
                    break;
                case 5:
                    permissionAnswer(command, displayable);
                    break;
                case 11:
                    PermissionPrompt push = currentPushPrompt;
                    push.commandAction(command, displayable);
                    if (push.isDone()) {
                        pushPromptAnswered(push.commit(1));
                    }
                    break;
                case 14:
                    installAnswer(command);
                    break;
                case 15:
                    exitAnswer(command);
                    break;
                case 17:
                    if (command == okCommand) {
                        javax.microedition.lcdui.Form f = form(50, 140);
                        f.addCommand(okCommand);
                        f.setCommandListener(this);
                        show(f);
                        pauseAll();
                        setLevel(18);
                    } else if (command == cancelCommand) {
                        showNext(false);
                    }
                    break;
                case 18:
                    if (command == okCommand) {
                        resumeAll();
                        showNext(false);
                    }
                    break;
                default:
                    break;
            }
        }
    }

    // The task list's commands act on the selected task.
    private void taskCommand(Command command, Displayable displayable) {
        if (!(displayable instanceof javax.microedition.lcdui.List)) {
            return;
        }
        int slot = ((javax.microedition.lcdui.List) displayable).getSelectedIndex() + 1;
        if (slot < 1 || slot >= taskCount) {
            return;
        }
        MidletProxy task = tasks[slot];
        if (command == stopCommand) {
            task.requestState(task.state == 3 ? 9 : 3);
        } else if (command == pauseCommand) {
            task.requestState(1);
        } else if (command == javax.microedition.lcdui.List.SELECT_COMMAND) {
            task.requestState(4);
            pendingForeground = task;
            pauseApp();
            notifyPaused();
        }
    }

    private void permissionAnswer(Command command, Displayable displayable) {
        PermissionPrompt prompt = permissionPrompt;
        prompt.commandAction(command, displayable);
        if (!prompt.isDone()) {
            return;
        }
        prompt.commit(command == cancelCommand ? 0 : 1);
        if (pendingPrompt == prompt) {
            pendingPrompt = null;
        }
        permissionPrompt = null;
        showNext(false);
    }

    // The install screens run in the next VM run: the suite ends, or the
    // MIDlet learns through platformRequest that it must exit.
    private void installAnswer(Command command) {
        if (command == installCommand) {
            CommandState state = Main.commandState;
            if (state != null) {
                state.url = installUrl;
                state.nextCommand = 9;
            }
            installUrl = null;
            if (installLock == null) {
                destroyAll();
                showNext(true);
            } else {
                mustExit = true;
                showNext(false);
            }
        } else if (command == cancelCommand) {
            installUrl = null;
            mustExit = false;
            showNext(false);
        }
        OfferAnswer waiting = installLock;
        if (waiting != null) {
            installLock = null;
            waiting.give(mustExit);
        }
    }

    private void exitAnswer(Command command) {
        MidletProxy task = exitTarget;
        if (command == yesCommand) {
            forceDestroy(task);
            noticePending = true;
        } else if (command != noCommand) {
            return;
        }
        if (task != null) {
            task.exitCounter.count = 0;
        }
        exitTarget = null;
        lock.notify();
        showNext(false);
    }

    // A yes launches the entry: the suite ends and the next run starts it.
    void pushPromptAnswered(int mode) {
        PermissionPrompt prompt = currentPushPrompt;
        boolean launched = PushLaunch.answered(prompt, mode);
        pushPrompts.removeElement(prompt);
        currentPushPrompt = null;
        showNext(launched);
    }

    // True while a picture shown with wait is not yet dismissed: the end of
    // the run waits for it.
    boolean pictureShowing() {
        return screen instanceof PictureCanvas && !((PictureCanvas) screen).isDismissed();
    }

    // ---------------------------------------------------------------- test hooks

    // The title and the kind (class name without package) of the screen the
    // task manager last set current; null when it has set none.
    static String screenTitle() {
        synchronized (lock) {
            Displayable d = taskManager == null ? null : taskManager.screen;
            return d == null ? null : d.getTitle();
        }
    }

    static String screenType() {
        synchronized (lock) {
            Displayable d = taskManager == null ? null : taskManager.screen;
            if (d == null) {
                return null;
            }
            String name = d.getClass().getName();
            return name.substring(name.lastIndexOf('.') + 1);
        }
    }

    // ---------------------------------------------------------------- platform requests

    // The body of MIDlet.platformRequest: true when the MIDlet must exit
    // first. Named apart from it: a static here cannot hide MIDlet's own.
    public static boolean handlePlatformRequest(String url) throws ConnectionNotFoundException {
        if (isAmsStopping() || url == null) {
            throw new ConnectionNotFoundException();
        }
        if (url.length() == 0) {
            return false;
        }
        int rotation = com.vylo.midp.lcdui.ScreenRotation.parseAttribute(url);
        if (rotation >= 0 && com.vylo.midp.lcdui.ScreenRotation.postOrientation(rotation)) {
            return true;
        }
        String[] split = Connector.splitScheme(url);
        int answer = AmsUtil.platformRequest(10, 0, url);
        if (answer == 9) {
            return false;
        }
        if (answer == 10) {
            return true;
        }
        Connector.checkProtocol(split[0], split[1]);
        String lower = url.toLowerCase();
        if (lower.endsWith(".jar") || lower.endsWith(".jad")) {
            OfferAnswer offer = new OfferAnswer();
            synchronized (lock) {
                if (taskManager == null) {
                    throw new ConnectionNotFoundException();  // no task manager in this run takes installs
                }
                requestInstall(url, null, offer, true);
            }
            return offer.await();
        }
        throw new ConnectionNotFoundException();
    }
}
