package com.vylo.ams;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.util.Vector;

import com.vylo.file.FileSystemRegistryImpl;
import com.vylo.io.FastByteArrayInputStream;
import com.vylo.io.NativeFile;
import com.vylo.midp.MIDPToolkit;
import com.vylo.midp.MIDletMap;
import com.vylo.util.I18nText;
import com.vylo.vm.AppErrorHandler;
import com.vylo.vm.AppErrorListeners;
import com.vylo.vm.VM;

// The application manager's entry, run by the main thread once the class
// initialisers ran. One VM run carries out one command, from the command
// line or from the restart record the previous run left, and ends with
// System.exit: code 1 restarts the VM for the next command, 3 ends the
// process. The process's own status is the word set before that exit, so a
// failed command ends it non-zero without restarting.
//
// Test programs come in through "com.vylo.ams.Main.program" (ProgramRun).
public final class Main {
    // The command of this run; the manager, the installer and the task
    // manager read and change it.
    public static CommandState commandState;

    // The manager's own application context: a MIDlet made in it gets a
    // context of its own.
    public static MIDletMap rootContext;

    public static MIDPToolkit toolkit;
    public static Installer installer;
    static boolean executing;
    public static boolean persistent = true;

    // The first failure line of the run (platform request 2 carries it);
    // null while nothing failed, and then the process ends with status 0.
    private static String failure;
    // The question that stopped the last command-line install.
    private static InstallException questionLeft;
    // The process's status: 0 done, else the result code or 1.
    private static int exitStatus;

    private Main() {
    }

    // ---------------------------------------------------------------- entry

    public static void main(String[] args) {
        String program = System.getProperty(ProgramRun.PROPERTY);
        if (program != null) {
            Runnable r = ProgramRun.prepare(program);
            if (r != null) {
                r.run();
            }
            return;
        }
        rootContext = new MIDletMap(true);
        rootContext.setTrustFlags(MIDletMap.TRUSTED, true);
        MIDletMap.setCurrent(rootContext);
        AppErrorHandler errors = AppErrorHandler.getInstance();
        VM.setUncaughtExceptionHandler(errors);
        startRegistry();
        AppErrorListeners.addEventLoopListener(errors);
        AppErrorListeners.addCallbackListener(errors);
        AmsUtil.startup();
        try {
            toolkit = (MIDPToolkit) Class.forName(System.getProperty("com.vylo.midp.MIDPToolkit")).newInstance();
        } catch (Exception e) {
            System.out.println("MIDPToolkit construction failed");
        }
        InstallNotification.loadAll();
        CommandState state = new CommandState();
        state.command = 12;
        commandState = state;
        if (args == null || args.length == 0) {
            restoreCommandState(state);
        }
        if (args != null) {
            state.parseCommandLine(args);
        }
        FileSystemRegistryImpl.start(true, state.command == 13 || state.command == 14 ? 1 : 2);
        if (state.command == 12) {
            state.manage = true;
        }
        if (state.command == 13 && state.midletName == null && state.midletClassName == null
                && state.midletNumber == 0) {
            SuiteEntry suite = state.storageName == null ? null : SuiteRegistry.find(state.storageName);
            // The manager lets the user choose; a suite that does not exist
            // is only its to report when the manager comes next anyway.
            if (suite != null ? suite.childCount != 1 : state.manage || state.storageName == null) {
                state.command = 15;
            }
        }
        if (state.nextCommand == 0) {
            state.nextCommand = state.manage ? 12 : 1;
        }
        if (state.command == 6 && state.runOnce) {
            state.runOnce = false;
        }
        int result = 0;
        String text = null;
        try {
            result = dispatch(state);
        } catch (InstallException e) {
            result = 8;
            text = installFailure(e);
        } catch (IOException e) {
            result = 2;
            text = e.getMessage();
        } catch (ClassNotFoundException e) {
            result = 2;
            text = e.getMessage();
        } catch (InstantiationException e) {
            result = 2;
            text = e.getMessage();
        } catch (IllegalAccessException e) {
            result = 2;
            text = e.getMessage();
        } catch (Throwable t) {
            System.out.println("Exception caught in main:");
            t.printStackTrace();
            fail("** Error: " + t);
        }
        report(state, result, text);
        finish();
    }

    // Loads the registry, finishing or undoing a commit a killed run left.
    private static void startRegistry() {
        try {
            makeDirectories(AmsStorage.path(""));
            Installer.startUp();
        } catch (IOException e) {
            System.out.println("Suite registry not recovered: " + e);
        }
    }

    // Every missing directory of the path up to its last "/".
    private static void makeDirectories(String path) throws IOException {
        for (int slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
            String directory = path.substring(0, slash);
            if (NativeFile.kind(directory) == -1) {
                NativeFile.mkdir(directory);
            }
        }
    }

    private static int dispatch(CommandState state) throws Exception {
        switch (state.command) {
        case 1:
        case 16:
            return 0;
        case 2:
        case 3:
            listSuites();
            return 0;
        case 4:
            rename();
            return 0;
        case 7:
        case 9:
        case 10:
        case 11:
        case 12:
        case 15:
        case 19:
            launchManager();
            return 0;
        case 14:
            runClass();
            return 0;
        default:
            break;
        }
        if (selectSuite()) {
            return 0;
        }
        execute(state);
        int result = state.status == -4 ? 5 : state.status == -5 ? 6 : state.status == -11 ? 12 : 0;
        if (state.command == 13 && state.status == -3 && SuiteRegistry.find(state.storageName) == null) {
            fail("** Suite not found: " + state.storageName);
            result = 12;
        }
        if (state.command == 5 && state.status == 0) {
            result = 1;
        }
        return result;
    }

    // The platform hears of a failed install; the console shows every
    // failure as one line.
    private static void report(CommandState state, int result, String text) {
        if (text == null) {
            text = failure;
        }
        if (state.command == 5 && result != 0 && result != 1) {
            AmsUtil.platformRequest(2, result, text);
        }
        if (result == 12) {
            AmsUtil.platformRequest(13, 12);
            if (state.command != 12 && state.nextCommand == 12) {
                state.message = I18nText.text(609);
            }
        }
        if (result == 8) {
            fail(text);
        } else if (result == 2) {
            fail("** Error: " + text);
        } else if (result == 12) {
            if (failure == null) {
                fail("** Error opening suite " + state.storageName + " for running");
            }
        } else if (failure == null && state.status < 0) {
            String line = statusLine(state);
            if (line != null) {
                fail(line);
            } else {
                failure = "";  // the option's error is shown already
            }
        }
        exitStatus = result == 2 || result == 5 || result == 6 || result == 8 || result == 12 ? result
                : failure != null ? 1 : 0;
    }

    // The line of a command that ended with a failure status but no text.
    private static String statusLine(CommandState state) {
        if (state.command == 1) {
            return null;  // a bad option: the command line parser said why
        }
        if (state.status == -3) {
            return SuiteRegistry.find(state.storageName) == null ? "** Suite not found: " + state.storageName
                    : "** MIDlet not found in suite " + state.storageName;
        }
        if (state.command == 5 || state.command == 8) {
            return "** Error installing suite: not installed";
        }
        return "** Error: command " + state.command + " failed";
    }

    // A failure of the manager's own work (a preinstall batch): the process
    // ends non-zero as after a failed command.
    public static void managerFailed(String line) {
        fail(line);
    }

    // Shown at once; the first one is the run's failure text.
    private static void fail(String line) {
        System.out.println(line);
        if (failure == null) {
            failure = line;
        }
    }

    // "** Error installing suite (" reason "): " message, with the words
    // that say what to fix; a question the installer could not ask says how
    // to answer it beforehand.
    public static String installFailure(InstallException e) {
        Installer current = installer;
        InstallRequest request = current == null ? null : current.request;
        String message = InstallErrors.consoleMessage(e, request == null ? null : request.suiteName);
        if (e == questionLeft && message.indexOf("-force") < 0) {
            message = message + " (use -force)";
        }
        return "** Error installing suite (" + e.reason + "): " + message;
    }

    // ---------------------------------------------------------------- commands

    public static void execute(CommandState state) throws IOException, ClassNotFoundException {
        if (executing) {
            return;
        }
        executing = true;
        try {
            if (installer == null) {
                installer = Installer.getInstance();
            }
            switch (state.command) {
            case 5:
            case 8:
                install(state);
                break;
            case 13:
                run(state);
                break;
            case 6:
                remove(state);
                break;
            default:
                break;
            }
            if (state.command == 8 && state.status == 0) {
                state.nextCommand = state.runOnce ? 6 : 1;
                run(state);
            }
        } finally {
            executing = false;
        }
    }

    public static void install(CommandState state) throws IOException {
        state.status = -1;
        InstallRequest request = state.installRequest(state.url, InstallJob.COMMAND_LINE_FLAG);
        Installer installer = Installer.getInstance();
        try {
            if (installer.install(request)) {
                state.storageName = request.storageName;
                state.status = 0;
                if (state.reinstall || state.command == 8) {
                    state.nextCommand = 13;
                }
            } else if (request.question != null) {
                // Nobody answers on the command line: the question ends it.
                questionLeft = request.question;
                throw request.question;
            }
        } catch (InstallException e) {
            state.reinstall = false;
            if (e.reason == 1) {
                state.status = -4;
                fail(installFailure(e));
            } else if (e.reason == 2) {
                state.status = -5;
                fail(installFailure(e));
            } else {
                throw e;
            }
        } finally {
            installer.cleanup(request);
        }
    }

    public static void run(CommandState state) throws ClassNotFoundException {
        SuiteEntry entry = SuiteRegistry.find(state.storageName);
        if (entry == null) {
            state.status = -3;
            return;
        }
        SuiteEntry midlet = state.selectMidlet(entry);
        if (midlet == null) {
            // a MIDlet asked for by number, name or class that the suite lacks
            state.status = -3;
            return;
        }
        InstalledSuite suite;
        try {
            InstallNotification.retryPending(entry.storageName);
            suite = new InstalledSuite(entry, midlet);
            if ("Y".equals(suite.getAttribute("APP-Run-Once"))) {
                state.runOnce = true;
            }
            if (state.runOnce || state.reinstall) {
                state.nextCommand = 6;  // removed after the run
            }
        } catch (Exception e) {
            state.status = -3;
            return;
        }
        state.status = -1;
        try {
            // An image that cannot be used is refused and the suite
            // compiled again from its archive.
            suite.loadImage();
            suite.getPermissionSet();
        } catch (Throwable t) {
            suite.release();
            state.status = -11;
            return;
        }
        try {
            TaskManager.runSuite(suite);
        } finally {
            TaskManager.resetDevices();
            suite.release();
        }
        state.status = 0;
        if (TaskLoop.startFailure != null) {
            // The alert said it on the screen; the console and the exit
            // status say it too.
            throw new ClassNotFoundException(TaskLoop.startFailure);
        }
    }

    public static void remove(CommandState state) throws IOException {
        if (state.storageName == null) {
            throw new IllegalArgumentException("No suite specified");
        }
        Installer installer = Installer.getInstance();
        if (state.storageName.equals("all")) {
            Vector suites = SuiteRegistry.listSuites(null);
            for (int i = 0; i < suites.size(); i++) {
                installer.remove(((SuiteEntry) suites.elementAt(i)).storageName);
            }
        } else if (SuiteRegistry.find(state.storageName) == null) {
            state.status = -3;
            return;
        } else {
            installer.remove(state.storageName);
        }
        state.status = 0;
        state.midletNumber = 0;
        state.midletName = null;
        if (state.reinstall) {
            state.midletNumber = 1;
            state.nextCommand = 5;
        }
    }

    // Until a manager exists, ManagerMissing shows why it cannot start
    // (alert 145) and the process ends after it: coming back would show it
    // again.
    public static void launchManager() {
        CommandState state = commandState;
        String name = System.getProperty("com.vylo.ams.Main.manager");
        if (name == null) {
            name = TaskManager.MANAGER_CLASS;
        }
        if (state.tckUrl != null) {
            name = "com.vylo.ams.TCKRunner";
        }
        boolean missing = !classExists(name);
        if (missing) {
            fail(managerMissingLine(state, name));
        }
        try {
            if (missing) {
                ManagerMissing.managerClass = name;
            }
            Suite suite = new Suite(null, missing ? "com.vylo.ams.ManagerMissing" : name,
                    TaskManager.MANAGER_STORAGE);
            suite.trusted = true;
            TaskManager.runSuite(suite);
            state.status = 0;
        } catch (Throwable t) {
            state.status = -1;
        }
        if (missing) {
            state.status = -1;
            state.nextCommand = 1;
        }
    }

    // A "-run" that needed the manager's choice says what was wrong with it.
    private static String managerMissingLine(CommandState state, String name) {
        if (state.command != 15) {
            return "** No application manager: " + name;
        }
        if (state.storageName == null) {
            return "** No suite given to run";
        }
        if (SuiteRegistry.find(state.storageName) == null) {
            return "** Suite not found: " + state.storageName;
        }
        return "** No application manager to choose a MIDlet of " + state.storageName + ": use -midletNum";
    }

    private static boolean classExists(String name) {
        try {
            Class.forName(name);
            return true;
        } catch (Throwable t) {
            return false;
        }
    }

    public static void runClass() {
        CommandState state = commandState;
        try {
            TaskManager.runSuite(new Suite(state.descriptorPath, state.midletClassName, "runclass_"));
        } catch (Throwable t) {
            t.printStackTrace();
            fail("** Error running " + state.midletClassName + ": " + t);
        }
    }

    public static void listSuites() throws IOException {
        Vector suites = SuiteRegistry.listSuites(null);
        if (suites.size() == 0) {
            System.out.println("** No MIDlet Suites installed");
            return;
        }
        boolean namesOnly = commandState != null && commandState.command == 3;
        for (int i = 1; i <= suites.size(); i++) {
            SuiteEntry entry = (SuiteEntry) suites.elementAt(i - 1);
            if (namesOnly) {
                System.out.println(entry.storageName);
            } else {
                InstalledSuite suite = new InstalledSuite(entry, null);
                System.out.println("[" + i + "]");
                System.out.println("  Name: " + entry.name);
                System.out.println("  Vendor: " + suite.getAttribute("MIDlet-Vendor"));
                System.out.println("  Version: " + suite.getAttribute("MIDlet-Version"));
                System.out.println("  Storage name: " + entry.storageName);
                System.out.println("  Size: " + (suite.storageSize() + 1023) / 1024 + "K");
                System.out.println("  Installed From: " + suite.getAttribute("MIDlet-Jad-URL"));
                System.out.println("  MIDlets:");
            }
            int j = 1;
            for (SuiteEntry m = entry.firstChild; m != null; m = m.next, j++) {
                System.out.println("    [" + i + "." + j + "] " + m.name);
            }
        }
    }

    // "-rename S NAME" or "-rename S.M NAME", S and M as "-list" counts them.
    public static void rename() {
        CommandState state = commandState;
        try {
            String target = state.renameTarget;
            String name = state.midletName;
            if (target == null || name == null) {
                throw new IllegalArgumentException("not enough arguments");
            }
            if (hasControlCharacter(name)) {
                throw new IllegalArgumentException("control character in the name");
            }
            int dot = target.indexOf('.');
            int s = Integer.parseInt(dot < 0 ? target : target.substring(0, dot));
            if (s < 1) {
                throw new IllegalArgumentException("illegal suite number " + s);
            }
            SuiteEntry entry = suiteAt(s);
            if (entry != null && dot >= 0) {
                int m = Integer.parseInt(target.substring(dot + 1));
                if (m < 1 || m > entry.childCount) {
                    throw new IllegalArgumentException("illegal MIDlet number " + m);
                }
                entry = SuiteRegistry.childAt(entry, m);
            }
            if (entry == null) {
                throw new IllegalArgumentException("specified name not found: " + target);
            }
            entry.name = name;
            SuiteRegistry.save(entry);
        } catch (RuntimeException e) {
            fail("Illegal rename command: " + e.getMessage());
            state.status = -1;
        } catch (IOException e) {
            fail("** Error: " + e.getMessage());
            state.status = -1;
        }
    }

    private static boolean hasControlCharacter(String name) {
        for (int i = 0; i < name.length(); i++) {
            char c = name.charAt(i);
            if (c < 0x20 || c == 0x7F) {
                return true;
            }
        }
        return false;
    }

    // A storage name given as a number counts in "-list" order. True stops
    // the command here.
    public static boolean selectSuite() {
        CommandState state = commandState;
        String name = state.storageName;
        if (name == null || name.length() >= 6) {
            return false;
        }
        int n = CommandState.decimal(name);
        if (n < 0) {
            return false;
        }
        SuiteEntry suite = suiteAt(n);
        if (suite == null) {
            fail("Illegal suite number: " + name);
            state.nextCommand = 1;
            return true;
        }
        state.storageName = suite.storageName;
        return false;
    }

    // ---------------------------------------------------------------- end of the run

    public static void finish() {
        FileSystemRegistryImpl.stop();
        if (commandState.nextCommand != 1) {
            saveCommandState(commandState);
        }
        exit();
    }

    public static void exit() {
        int code = 3;
        if (commandState.nextCommand != 1 && VM.hostRunLevel() != 0) {
            code = 1;
        }
        setExitStatus(exitStatus);
        System.exit(code);
    }

    // The status the process ends with once this run's exit does not
    // restart the VM.
    private static native void setExitStatus(int status);

    public static void saveCommandState(CommandState state) {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        try {
            state.save(bytes);
            if (!saveRestartState(bytes.toByteArray())) {
                System.out.println("Main.saveCommandState: ERROR could not save CommandState");
            }
        } catch (IOException e) {
            // the next run starts without it
        }
    }

    public static void restoreCommandState(CommandState state) {
        byte[] bytes = takeRestartState();
        if (bytes == null) {
            return;
        }
        try {
            state.load(new FastByteArrayInputStream(bytes));
        } catch (IOException e) {
            e.printStackTrace();
        }
    }

    private static native boolean saveRestartState(byte[] bytes);

    private static native byte[] takeRestartState();

    // ---------------------------------------------------------------- shared helpers

    // The command state's domain in place of a suite's own, where the build
    // has the test runner that sets it.
    public static String domainOverride(String domain) {
        CommandState state = commandState;
        if (state == null || state.domain == null || !BuildSettings.testRunner()) {
            return domain;
        }
        return state.domain;
    }

    // The first n comma-separated pieces, trimmed; missing ones null.
    public static String[] split(String text, int n) {
        String[] pieces = new String[n];
        int from = 0;
        for (int i = 0; i < n && from >= 0; i++) {
            int comma = text.indexOf(',', from);
            pieces[i] = (comma < 0 ? text.substring(from) : text.substring(from, comma)).trim();
            from = comma < 0 ? -1 : comma + 1;
        }
        return pieces;
    }

    // The n-th suite of the "-list" order (1-based), null when there is none.
    public static SuiteEntry suiteAt(int n) {
        Vector suites = SuiteRegistry.listSuites(null);
        return n < 1 || n > suites.size() ? null : (SuiteEntry) suites.elementAt(n - 1);
    }
}
