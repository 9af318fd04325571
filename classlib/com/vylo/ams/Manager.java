package com.vylo.ams;

import java.io.PrintStream;
import java.util.Vector;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.TextBox;
import javax.microedition.midlet.MIDlet;

import com.vylo.midp.lcdui.ItemCommandsList;
import com.vylo.util.I18nText;
import com.vylo.util.ObjectList;

// The application manager: the entries of one registry folder with their
// icons, the commands of the selected entry and of the screen. It never
// runs a MIDlet itself: a launch writes the run into the command state and
// ends, and the AMS entry runs the MIDlet, then starts the manager again
// on the same folder and selection. It also runs the preinstaller of
// "-preinstall". The screens it opens for one entry live in ManagerScreens.
public class Manager extends MIDlet implements CommandListener, Runnable {
    // The running manager, between startApp and destroyApp.
    public static Manager instance;
    // Every alert of the manager waits for the user.
    public static final int ALERT_TIMEOUT = Alert.FOREVER;
    // Screens that come later say so with this text.
    static final int NOT_YET_TEXT = 900;
    // Request flag of an update from the list.
    static final int UPDATE_FLAG = 8;
    // Where the screens shown are logged as one line each, when set: a
    // script sees which screen the manager put up.
    static PrintStream screenLog;
    // Whether each list build logs how much of the soft-key table it sent.
    static boolean softkeyLog;
    // Whether the icon loader logs each icon as a screen line.
    static boolean iconLog;
    // Whether each list build prints its times (the list bench).
    static boolean listTimes;

    // An install job or the preinstaller owns the screen.
    public volatile boolean busy;
    Image suiteIcon;
    Image midletIcon;
    Image folderIcon;
    SuiteEntry currentFolder;
    Installer installer;
    ItemCommandsList mainList;
    ObjectList suiteCommands;
    ObjectList preinstalledCommands;
    ObjectList folderCommands;
    ObjectList itemCommands;
    ObjectList listCommands;
    Display display;
    InstallRequest installRequest;
    int entryCount;
    boolean iconsPending;
    boolean paused;
    boolean iconLoaderStarted;
    // Element i of mainList shows entries[i].
    SuiteEntry[] entries = new SuiteEntry[0];
    SuiteEntry targetEntry;
    int okType;
    int cancelType;
    TextBox folderNameBox;
    SuiteEntry newFolder;
    SuiteEntry newFolderParent;
    SuiteEntry newFolderAfter;
    Command newFolderContinuation;
    TextBox renameBox;
    List chooserList;
    Vector folderChoices;
    SuiteEntry chosenEntry;
    Displayable screenBefore;
    List moveList;
    int deleteAllLongId;
    Command deleteAllCurrent;
    Preinstaller preinstaller;
    SuiteEntry lastLaunched;
    Command[] softkeyCommands;
    // The install job started last; the Back key goes to it while busy.
    InstallJob job;
    // The installation asked for is the transient command's (code 19).
    boolean transientInstall;

    Command openCommand;
    Command launchCommand;
    Command infoCommand;
    Command deleteCommand;
    Command deleteAllCommand;
    Command updateCommand;
    Command settingsCommand;
    Command renameCommand;
    Command renameOkCommand;
    Command upCommand;
    Command moveCommand;
    Command newFolderCommand;
    Command chooseCommand;
    Command installLocationsCommand;
    Command installFileCommand;
    Command trustedSettingsCommand;
    Command aboutCommand;
    public Command exitCommand;
    public Command backCommand;
    Command folderOkCommand;
    Command confirmDeleteCommand;
    Command confirmDeleteAllCommand;
    public Command returnCommand;
    Command browserCommand;
    Command tckCommand;
    Command returnToListCommand;
    Command returnToChooserCommand;
    Command returnToMoveCommand;

    // The screens of one entry: information, delete, folders, rename, move.
    final ManagerScreens screens;

    public Manager() {
        suiteCommands = new ObjectList(10, 0);
        preinstalledCommands = new ObjectList(10, 0);
        folderCommands = new ObjectList(10, 0);
        itemCommands = new ObjectList(10, 0);
        listCommands = new ObjectList(10, 0);
        paused = false;
        okType = Command.OK;
        cancelType = Command.CANCEL;
        createCommands();
        deleteAllLongId = -1;
        softkeyCommands = new Command[] {openCommand, deleteCommand, updateCommand, renameCommand, moveCommand,
                settingsCommand, infoCommand, browserCommand, installFileCommand, installLocationsCommand, launchCommand,
                newFolderCommand, deleteAllCommand, trustedSettingsCommand, aboutCommand, exitCommand};
        installer = Installer.getInstance();
        display = Display.getDisplay(this);
        CommandState state = Main.commandState;
        currentFolder = state != null && state.folder != null ? state.folder : SuiteRegistry.root;
        if ("true".equals(System.getProperty("com.vylo.ams.printScreens"))) {
            screenLog = System.out;
        }
        softkeyLog = "true".equals(System.getProperty("com.vylo.ams.printSoftkeys"));
        iconLog = "true".equals(System.getProperty("com.vylo.ams.printIcons"));
        listTimes = "true".equals(System.getProperty("com.vylo.ams.printListTimes"));
        String tree = System.getProperty("com.vylo.ams.testTree");
        if (tree != null) {
            currentFolder = ManagerTestTree.build(tree);
        }
        screens = new ManagerScreens(this);
    }

    private void createCommands() {
        openCommand = I18nText.command(65, 65, Command.ITEM, 10);
        launchCommand = I18nText.command(234, 17, Command.SCREEN, 10);
        infoCommand = I18nText.command(238, 21, Command.ITEM, 20);
        deleteCommand = I18nText.command(239, 22, Command.ITEM, 30);
        deleteAllCommand = I18nText.command(259, 256, Command.SCREEN, 30);
        updateCommand = I18nText.command(240, 23, Command.ITEM, 40);
        settingsCommand = I18nText.command(241, 24, Command.ITEM, 50);
        renameCommand = I18nText.command(242, 25, Command.ITEM, 60);
        renameOkCommand = I18nText.command(219, 1, Command.OK, 10);
        upCommand = I18nText.command(218, 32, Command.SCREEN, 5);
        moveCommand = I18nText.command(248, 34, Command.SCREEN, 10);
        newFolderCommand = I18nText.command(31, 30, Command.SCREEN, 10);
        chooseCommand = I18nText.command(227, 9, Command.OK, 1);
        // Text 235 also heads the menu's second submenu, where this command
        // sits: its label is its long text.
        installLocationsCommand = I18nText.command(18, 18, Command.SCREEN, 10);
        installFileCommand = I18nText.command(249, 46, Command.SCREEN, 10);
        trustedSettingsCommand = I18nText.command(320, 321, Command.SCREEN, 50);
        aboutCommand = I18nText.command(220, 2, Command.SCREEN, 666);
        // Texts 221 and 3 are the task manager's "Yes": the manager's Exit
        // keeps a text of its own.
        exitCommand = I18nText.command(431, 431, Command.EXIT, 990);
        backCommand = I18nText.command(4, 4, Command.CANCEL, 10);
        folderOkCommand = I18nText.command(277, 276, Command.OK, 10);
        confirmDeleteCommand = I18nText.command(239, 22, Command.OK, 10);
        confirmDeleteAllCommand = I18nText.command(259, 256, Command.SCREEN, 10);
        returnCommand = I18nText.command(227, 9, Command.OK, 10);
        browserCommand = I18nText.command(115, 115, Command.SCREEN, 666666);
        tckCommand = new Command("TCK Runner", Command.SCREEN, 100);
        returnToListCommand = new Command("", Command.OK, 0);
        returnToChooserCommand = new Command("", Command.OK, 0);
        returnToMoveCommand = new Command("", Command.OK, 0);
    }

    // ---------------------------------------------------------------- lifecycle

    protected void startApp() {
        instance = this;
        if (paused) {
            paused = false;
            return;
        }
        CommandState state = Main.commandState;
        if (state.message != null) {
            // The task manager puts it in front of whatever the list shows.
            log("screen Alert \"" + I18nText.text(49) + "\": " + state.message);
            TaskManager.showAlert(state.message, AlertType.ERROR);
            state.message = null;
        }
        if (state.command == 15) {
            chooseMidlet(state);
            return;
        }
        if (state.command == 7 && SuiteRegistry.listSuites(null).isEmpty()) {
            AmsUtil.platformRequest(1, -3);
            state.status = 0;
            exit();
            return;
        }
        refreshList(currentFolder);
        restoreSelection();
        switch (state.command) {
        case 8:
        case 9:
        case 19:
            installFromUrl(state);
            break;
        case 10:
            installLocalFile(state);
            break;
        case 11:
            preinstaller = new Preinstaller(this, display);
            new Thread(preinstaller).start();
            break;
        default:
            showList();
            break;
        }
    }

    protected void pauseApp() {
        paused = true;
    }

    protected void destroyApp(boolean unconditional) {
        instance = null;
    }

    // Commands 8, 9 and 19: a page opens the browser, anything else is
    // installed by an install job.
    private void installFromUrl(CommandState state) {
        transientInstall = state.command == 19;
        state.command = 12;
        String url = state.url == null ? "" : state.url;
        String lower = url.toLowerCase();
        if (lower.endsWith(".html") || lower.endsWith(".wml") || lower.endsWith("/")) {
            openWebInstall(url);
            return;
        }
        startInstall(state, url);
    }

    // Command 10: a local descriptor, or an archive without one.
    private void installLocalFile(CommandState state) {
        transientInstall = false;
        state.command = 12;
        String path = state.descriptorPath != null ? state.descriptorPath : state.jarPath;
        if (state.descriptorPath == null) {
            state.jarPath = null;
        }
        state.descriptorPath = null;
        startInstall(state, path);
    }

    private void startInstall(CommandState state, String url) {
        InstallRequest request = state.installRequest(url, InstallJob.COMMAND_LINE_FLAG);
        if (state.originalJadUrl != null) {
            request.jadUrl = state.originalJadUrl;
        }
        installRequest = request;
        InstallJob.start(this, display, "MIDlet", request);
    }

    // Command 15: the suite's MIDlets to choose from, or why there are none.
    private void chooseMidlet(CommandState state) {
        state.command = 12;
        SuiteEntry suite = state.storageName == null ? null : SuiteRegistry.find(state.storageName);
        if (suite != null) {
            refreshList(suite);
            showList();
            return;
        }
        refreshList(currentFolder);
        showList();
        Alert alert = new Alert(I18nText.text(49), I18nText.textArgs(264, new String[] {state.storageName}),
                IconProviderRegistry.getIcon("_error_8.png"), AlertType.ERROR);
        alert.setTimeout(ALERT_TIMEOUT);
        manageFromNowOn();
        busy = false;
        showOver(alert, mainList);
    }

    // ---------------------------------------------------------------- the list

    public SuiteEntry currentFolder() {
        return currentFolder;
    }

    // Rebuilds mainList for a folder, or for a suite whose MIDlets are to
    // be chosen from.
    public synchronized void refreshList(SuiteEntry folder) {
        long started = System.currentTimeMillis();
        currentFolder = folder;
        iconsPending = false;
        entryCount = 0;
        installSoftkeyTable();
        boolean namedFolder = folder.kind == SuiteEntry.SUITE || folder.parent != null;
        ItemCommandsList list = AmsUtil.newItemCommandsList(
                namedFolder ? EntryLabels.shown(folder.name) : I18nText.text(92));
        mainList = list;
        fillCommandSets(folder);
        Vector unsorted = shownEntries(folder);
        long sortStarted = System.currentTimeMillis();
        SuiteEntry[] shown = ListOrder.sorted(unsorted);
        long sortTime = System.currentTimeMillis() - sortStarted;
        entries = shown;
        entryCount = shown.length;
        Command[] folderItem = itemSet(folderCommands, openCommand);
        Command[] preinstalledItem = itemSet(preinstalledCommands, launchCommand);
        Command[] suiteItem = itemSet(suiteCommands, launchCommand);
        for (int i = 0; i < shown.length; i++) {
            SuiteEntry e = shown[i];
            Command[] commands = e.kind == SuiteEntry.FOLDER ? folderItem : e.preinstalled ? preinstalledItem : suiteItem;
            list.append(EntryLabels.listLabel(e), iconFor(e), commands);
        }
        for (int i = 0; i < listCommands.size(); i++) {
            list.addCommand((Command) listCommands.elementAt(i));
        }
        list.setCommandListener(this);
        if (iconsPending) {
            iconLoaderStarted = true;
            new Thread(this).start();
        }
        if (shown.length > 0) {
            list.setSelectedIndex(0, true);
        }
        if (listTimes) {
            System.out.println("list of " + shown.length + " entries: built in "
                    + (System.currentTimeMillis() - started) + " ms, sorted in " + sortTime + " ms");
        }
    }

    // The command sets of the folder's elements and of the screen.
    private void fillCommandSets(SuiteEntry folder) {
        suiteCommands.removeAllElements();
        preinstalledCommands.removeAllElements();
        folderCommands.removeAllElements();
        itemCommands.removeAllElements();
        listCommands.removeAllElements();
        int command = Main.commandState.command;
        if (command == 7) {
            listCommands.addElement(backCommand);
        } else if (command != 15) {
            boolean modifiable = folder.modifiableContent;
            if (folder.firstChild != null) {
                suiteCommands.addElement(infoCommand);
                preinstalledCommands.addElement(infoCommand);
                if (modifiable) {
                    suiteCommands.addElement(deleteCommand);
                    folderCommands.addElement(deleteCommand);
                    suiteCommands.addElement(updateCommand);
                    preinstalledCommands.addElement(updateCommand);
                }
                suiteCommands.addElement(settingsCommand);
                preinstalledCommands.addElement(settingsCommand);
                listCommands.addElement(renameCommand);
                if (modifiable) {
                    if (deleteAllLongId != 256) {
                        deleteAllLongId = 256;
                        deleteAllCurrent = deleteAllCommand;
                    }
                    suiteCommands.addElement(deleteAllCommand);
                    folderCommands.addElement(deleteAllCommand);
                    suiteCommands.addElement(moveCommand);
                    folderCommands.addElement(moveCommand);
                }
            }
            listCommands.addElement(trustedSettingsCommand);
            listCommands.addElement(installFileCommand);
            listCommands.addElement(installLocationsCommand);
            if (modifiable) {
                listCommands.addElement(newFolderCommand);
            }
            listCommands.addElement(aboutCommand);
            listCommands.addElement(exitCommand);
            listCommands.addElement(browserCommand);
            if (SuiteRegistry.tckRunnerEnabled && BuildSettings.testRunner()) {
                listCommands.addElement(tckCommand);
            }
        }
        if (folder.kind == SuiteEntry.FOLDER && folder.parent != null) {
            listCommands.addElement(upCommand);
        }
    }

    private static Command[] itemSet(ObjectList set, Command opener) {
        Command[] commands = new Command[set.size() + 1];
        set.copyInto(commands);
        commands[commands.length - 1] = opener;
        return commands;
    }

    // The preinstalled suites with "-viewPreinstalled"; otherwise the
    // folder's children, a suite of several MIDlets followed by them.
    private static Vector shownEntries(SuiteEntry folder) {
        Vector shown = new Vector(10);
        if (Main.commandState.viewPreinstalled) {
            Vector suites = SuiteRegistry.listSuites(null);
            for (int i = 0; i < suites.size(); i++) {
                SuiteEntry s = (SuiteEntry) suites.elementAt(i);
                if (s.preinstalled) {
                    shown.addElement(s);
                }
            }
            return shown;
        }
        for (SuiteEntry e = folder.firstChild; e != null; e = e.next) {
            if (e.hidden) {
                continue;
            }
            shown.addElement(e);
            if (e.kind == SuiteEntry.SUITE && e.childCount > 1) {
                for (SuiteEntry m = e.firstChild; m != null; m = m.next) {
                    if (!m.hidden) {
                        shown.addElement(m);
                    }
                }
            }
        }
        return shown;
    }

    // The element's icon now; an icon still in the archive is loaded by
    // run() once the list is built.
    private Image iconFor(SuiteEntry e) {
        if (e.kind == SuiteEntry.FOLDER) {
            return folderIcon();
        }
        if (e.kind == SuiteEntry.SUITE && e.childCount == 1 && e.iconName == null) {
            SuiteEntry midlet = e.firstChild;
            if (midlet != null && hasIconName(midlet) && midlet.iconState != 2) {
                e.iconName = midlet.iconName;
                e.iconState = 1;
            }
        }
        Image placeholder = e.kind == SuiteEntry.SUITE && e.childCount != 1 ? suiteIcon() : midletIcon();
        if (!hasIconName(e)) {
            return placeholder;
        }
        if (e.iconState == 2) {
            return e.icon != null ? (Image) e.icon : placeholder;
        }
        e.iconState = 1;
        iconsPending = true;
        return placeholder;
    }

    private static boolean hasIconName(SuiteEntry e) {
        return e.iconName != null && e.iconName.trim().length() > 0;
    }

    Image suiteIcon() {
        if (suiteIcon == null) {
            suiteIcon = IconProviderRegistry.getIcon("_suite_8.png");
        }
        return suiteIcon;
    }

    Image midletIcon() {
        if (midletIcon == null) {
            midletIcon = IconProviderRegistry.getIcon("_single_8.png");
        }
        return midletIcon;
    }

    Image folderIcon() {
        if (folderIcon == null) {
            folderIcon = IconProviderRegistry.getIcon("_folder_8.png");
        }
        return folderIcon;
    }

    // The icon loader: the archive icons of the list just built, one suite's
    // files open at a time.
    public synchronized void run() {
        InstalledSuite open = null;
        SuiteEntry openEntry = null;
        for (int i = 0; i < entryCount; i++) {
            SuiteEntry e = entries[i];
            if (e.iconState != 1) {
                continue;
            }
            Image icon = null;
            if (hasIconName(e)) {
                SuiteEntry suite = e.kind == SuiteEntry.MIDLET ? e.parent : e;
                if (suite != openEntry) {
                    closeQuietly(open);
                    open = ArchiveIcons.open(suite);
                    openEntry = suite;
                }
                icon = open == null ? null : ArchiveIcons.load(open, e.iconName.trim());
            }
            logIcon("icon of " + EntryLabels.shown(e.name) + ": "
                    + (icon == null ? "default" : icon.getWidth() + "x" + icon.getHeight() + " from the archive"));
            if (icon == null) {
                icon = midletIcon();
            }
            e.icon = icon;
            e.iconState = 2;
            mainList.set(i, EntryLabels.listLabel(e), icon);
        }
        closeQuietly(open);
    }

    private static void closeQuietly(InstalledSuite suite) {
        if (suite != null) {
            suite.closeArchive();
        }
    }

    public void showList() {
        manageFromNowOn();
        busy = false;
        show(mainList);
    }

    public void showScreen(Displayable d) {
        manageFromNowOn();
        busy = false;
        d.setCommandListener(this);
        logScreen(d, true);
        display.setCurrent(d);
    }

    // Once shown, the manager comes back after a restart; the platform's
    // selection (command 7) keeps its command, its choice ends the run.
    private static void manageFromNowOn() {
        CommandState state = Main.commandState;
        if (state != null && !state.manage && state.command != 7) {
            state.manage = true;
            state.command = 12;
        }
    }

    // Sets d current without taking its commands: the preinstaller's
    // screens answer to it.
    void show(Displayable d) {
        logScreen(d, false);
        display.setCurrent(d);
    }

    // An alert over another screen, which comes back when it is dismissed.
    void showOver(Alert alert, Displayable under) {
        logScreen(alert, false);
        display.setCurrent(alert, under);
    }

    private static void logIcon(String line) {
        if (iconLog) {
            log(line);
        }
    }

    static void log(String line) {
        PrintStream out = screenLog;
        if (out != null) {
            out.println(line);
        }
    }

    // A list's line holds every element: built only when it is logged.
    private static void logScreen(Displayable d, boolean withItems) {
        if (screenLog != null) {
            log(ScreenLine.of(d, withItems));
        }
    }

    // ---------------------------------------------------------------- alerts

    // An ERROR alert over the list; its dismissal goes to the listener, or
    // back to the list when that is null.
    public void errorAlert(String text, CommandListener listener) {
        Alert alert = new Alert(I18nText.text(49), text, null, AlertType.ERROR);
        alert.setTimeout(ALERT_TIMEOUT);
        if (listener == null) {
            showScreen(alert);
        } else {
            alert.setCommandListener(listener);
            show(alert);
        }
    }

    public Alert errorAlert(String text) {
        return alert(text, false, null);
    }

    // An INFO or ERROR alert over returnTo, or shown by itself when that is
    // null (its dismissal then brings the list back).
    public Alert alert(String text, boolean info, Displayable returnTo) {
        Alert alert = new Alert(I18nText.text(info ? 424 : 49), text, null, info ? AlertType.INFO : AlertType.ERROR);
        alert.setTimeout(ALERT_TIMEOUT);
        if (returnTo == null) {
            showScreen(alert);
        } else {
            showOver(alert, returnTo);
        }
        return alert;
    }

    // Shows and prints what went wrong with the entry called `name`.
    public Alert errorAlertFor(Throwable t, String name) {
        String text = name + "\n" + I18nText.text(49) + ": " + I18nText.textArg(82, t.toString());
        System.err.println(text);
        t.printStackTrace();
        Alert alert = new Alert(I18nText.text(97), text, null, AlertType.ERROR);
        alert.setTimeout(ALERT_TIMEOUT);
        showScreen(alert);
        return alert;
    }

    private void notYet() {
        errorAlert(I18nText.text(NOT_YET_TEXT), null);
    }

    private void showAbout() {
        String build = System.getProperty("vm.buildID");
        String text = (build == null ? "" : "Quorvale Vylo Build ID: " + build + "\n\n") + I18nText.text(63);
        Alert about = new Alert(I18nText.text(93), text, null, null);
        about.setTimeout(ALERT_TIMEOUT);
        about.addCommand(backCommand);
        showScreen(about);
    }

    // ---------------------------------------------------------------- ending

    public void exit() {
        destroyApp(true);
        notifyDestroyed();
    }

    public void exitToIdle() {
        Main.commandState.nextCommand = 1;
        exit();
    }

    // The preinstaller's trace hooks: not traced.
    public static boolean isDebug() {
        return false;
    }

    public static void debug(String text) {
    }

    // ---------------------------------------------------------------- launching

    public void launch(SuiteEntry midlet, int reason) {
        if (midlet.kind != SuiteEntry.MIDLET) {
            return;
        }
        SuiteEntry suite = midlet.parent;
        AmsUtil.platformRequest(14, reason, new String[] {suite.storageName, String.valueOf(midlet.midletNumber)});
        rememberSelection(midlet);
        CommandState state = Main.commandState;
        state.nextCommand = 13;
        if (currentFolder.kind == SuiteEntry.SUITE) {
            currentFolder = currentFolder.parent;
        }
        state.folder = currentFolder.parent == null ? null : currentFolder;
        state.storageName = suite.storageName;
        state.midletClassName = null;
        state.descriptorPath = null;
        state.midletNumber = 0;
        state.midletName = midlet.name;
        busy = false;
        exit();
    }

    // The list position to come back to: the element of the MIDlet, or of
    // its suite when that shows it alone.
    public void rememberSelection(SuiteEntry entry) {
        lastLaunched = entry;
        CommandState state = Main.commandState;
        SuiteEntry target = entry.kind == SuiteEntry.MIDLET && entry.parent != null && entry.parent.childCount == 1
                ? entry.parent : entry;
        if (entry.kind != SuiteEntry.MIDLET) {
            state.managerIndex = entry.storageName == null ? 0 : -SuiteRegistry.storageNumber(entry.storageName);
        } else {
            state.managerIndex = lastIndexOf(target);
        }
        state.folder = target.parent == null || target.parent.parent == null ? null : target.parent;
    }

    public void restoreSelection() {
        int index = -1;
        if (lastLaunched != null) {
            index = lastIndexOf(lastLaunched);
            if (index < 0 && lastLaunched.kind == SuiteEntry.MIDLET) {
                index = lastIndexOf(lastLaunched.parent);
            }
        } else {
            int p = Main.commandState.managerIndex;
            if (p >= 0) {
                index = p < entryCount ? p : -1;
            } else {
                String storageName = SuiteRegistry.storageName(-p);
                for (int i = 0; i < entryCount; i++) {
                    SuiteEntry e = entries[i];
                    SuiteEntry suite = e.kind == SuiteEntry.MIDLET ? e.parent : e;
                    if (suite != null && storageName.equals(suite.storageName)) {
                        index = i;
                    }
                }
            }
        }
        if (index >= 0) {
            mainList.setSelectedIndex(index, true);
        }
    }

    // Selects the element showing e, when there is one.
    public void select(SuiteEntry e) {
        int index = lastIndexOf(e);
        if (index >= 0) {
            mainList.setSelectedIndex(index, true);
        }
    }

    private int lastIndexOf(SuiteEntry e) {
        for (int i = entryCount - 1; i >= 0; i--) {
            if (entries[i] == e) {
                return i;
            }
        }
        return -1;
    }

    // The End key while the manager is in front: it cancels a batch that
    // owns the screen, goes up a folder or leaves from the list, and brings
    // the list back from any other screen.
    public void backKey() {
        Displayable current = display.getCurrent();
        if (current == null) {
            exitToIdle();
        } else if (busy || (job != null && job.choosingFolder)) {
            Preinstaller batch = preinstaller;
            if (job != null) {
                job.dismissPrompt();
            } else if (batch != null) {
                batch.dismissPrompt();
            }
        } else if (current != mainList) {
            showList();
        } else if (currentFolder.parent == null) {
            commandAction(exitCommand, mainList);
        } else {
            up();
        }
    }

    // ---------------------------------------------------------------- commands

    public void commandAction(Command c, Displayable d) {
        if (c == null) {
            return;
        }
        if (c == browserCommand) {
            openBrowser();
        } else if (c == exitCommand) {
            exitToIdle();
        } else if (c == tckCommand) {
            // The runner lives on as a task of its own; the manager ends.
            TCKRunner.create();
            notifyDestroyed();
        } else if (c == returnCommand) {
            showList();
        } else if (d == mainList) {
            listCommand(c);
        } else {
            screens.commandAction(c, d);
        }
    }

    // The list's own commands and those of its selected element.
    private void listCommand(Command c) {
        SuiteEntry selected = selectedEntry();
        SuiteEntry suiteOf = selected != null && selected.kind == SuiteEntry.MIDLET ? selected.parent : selected;
        if (c == backCommand) {
            AmsUtil.platformRequest(1, -4);
            Main.commandState.status = 0;
            exit();
        } else if (c == trustedSettingsCommand) {
            new TrustedRootsForm(this).show();
        } else if (c == settingsCommand) {
            if (suiteOf != null && suiteOf.kind == SuiteEntry.SUITE) {
                AppSettingsScreen.show(this, suiteOf);
            }
        } else if (c == installFileCommand) {
            new FileInstallScreen(this);
        } else if (c == installLocationsCommand) {
            new InstallLocationList(this);
        } else if (c == updateCommand) {
            if (suiteOf != null) {
                update(suiteOf);
            }
        } else if (c == aboutCommand) {
            showAbout();
        } else if (c == upCommand) {
            up();
        } else if (c == newFolderCommand) {
            screens.newFolder(mainList);
        } else if (c == List.SELECT_COMMAND || c == launchCommand || c == openCommand) {
            if (selected != null) {
                open(selected);
            }
        } else if (c == deleteAllCommand || c == deleteAllCurrent) {
            screens.deleteAll();
        } else if (selected == null) {
            return;
        } else if (c == moveCommand) {
            screens.move(suiteOf);
        } else if (c == deleteCommand) {
            screens.delete(suiteOf);
        } else if (c == infoCommand) {
            screens.info(suiteOf);
        } else if (c == renameCommand) {
            screens.rename(selected);
        }
    }

    SuiteEntry selectedEntry() {
        int index = mainList.getSelectedIndex();
        return index >= 0 && index < entryCount ? entries[index] : null;
    }

    // Shows the parent folder with the folder just left selected.
    private void up() {
        SuiteEntry left = currentFolder;
        if (left.parent == null) {
            return;
        }
        refreshList(left.parent);
        select(left);
        showList();
    }

    // A folder is listed; a suite of one MIDlet launches it, a MIDlet
    // itself; with command 7 the choice goes to the platform instead.
    private void open(SuiteEntry e) {
        if (e.kind == SuiteEntry.FOLDER) {
            refreshList(e);
            showList();
            return;
        }
        CommandState state = Main.commandState;
        if (state.command == 7) {
            SuiteEntry suite = e.kind == SuiteEntry.MIDLET ? e.parent : e;
            state.midletName = e.kind == SuiteEntry.MIDLET ? e.name : null;
            state.midletNumber = e.kind == SuiteEntry.MIDLET ? e.midletNumber : 1;
            state.storageName = suite.storageName;
            AmsUtil.platformRequest(1, state.midletNumber, suite.storageName);
            state.status = 0;
            exit();
            return;
        }
        if (e.kind == SuiteEntry.SUITE && e.childCount == 1) {
            launch(e.firstChild, 18);
        } else if (e.kind == SuiteEntry.MIDLET) {
            launch(e, 18);
        }
    }

    // Installs the suite again from its descriptor's address (request flag 8).
    private void update(SuiteEntry suite) {
        if (suite.kind != SuiteEntry.SUITE) {
            return;
        }
        String url;
        try {
            url = new InstalledSuite(suite, null).getAttribute("MIDlet-Jad-URL");
        } catch (java.io.IOException e) {
            errorAlertFor(e, EntryLabels.shown(suite.name));
            return;
        }
        if (url == null) {
            errorAlert(I18nText.text(403));
            return;
        }
        transientInstall = false;
        InstallRequest request = new InstallRequest(url, Main.commandState.force, UPDATE_FLAG);
        installRequest = request;
        InstallJob.start(this, display, EntryLabels.shown(suite.name), request);
    }

    // ---------------------------------------------------------------- install screens

    // The information form of an installed suite, or of a descriptor's
    // attributes (suite null) for the install job's question.
    public Form showInfo(SuiteEntry suite, com.vylo.util.OrderedProperties attributes) throws java.io.IOException {
        return SuiteInfoForm.build(suite, attributes);
    }

    public Form progressForm(String title, String url, javax.microedition.lcdui.Item item) {
        return screens.progressForm(title, url, item);
    }

    // Lists the suites and pages a web page links to.
    public void openWebInstall(String url) {
        new WebInstallBrowser(this, url).start();
    }

    // ---------------------------------------------------------------- blocking choice

    // The folder a new suite goes into, asked on the install thread.
    public SuiteEntry chooseFolder(SuiteEntry under) {
        return screens.chooseFolder(under);
    }

    // ---------------------------------------------------------------- soft keys

    // Where the form window places each of the list's commands; a window
    // that already holds the table refuses entry 0 and the rest is not sent.
    void installSoftkeyTable() {
        int count1 = 0;
        int count2 = 0;
        for (int i = 0; i < SOFTKEY_KINDS.length; i++) {
            count1 += SOFTKEY_KINDS[i] == 1 ? 1 : 0;
            count2 += SOFTKEY_KINDS[i] == 2 ? 1 : 0;
        }
        setSoftkeyLayout(softkeyCommands.length, count1, count2);
        for (int i = 0; i < softkeyCommands.length; i++) {
            Command c = softkeyCommands[i];
            String label = c.getLabel();
            if (label.length() > SOFTKEY_LABEL_MAX) {
                label = label.substring(0, SOFTKEY_LABEL_MAX);
            }
            boolean stored = setSoftkeyEntry(i, label, c.getPriority(), SOFTKEY_KINDS[i], SOFTKEY_SEPARATORS[i]);
            if (i == 0 && !stored) {
                logSoftkeys(1);
                return;
            }
        }
        logSoftkeys(softkeyCommands.length);
    }

    private static void logSoftkeys(int sent) {
        if (softkeyLog) {
            log("soft-key table: " + sent + " of " + SOFTKEY_KINDS.length + " entries sent");
        }
    }

    // Per entry of softkeyCommands: 1 first submenu, 2 second submenu,
    // 0 the menu itself, 3 kept out of the menu; a separator after it.
    private static final int[] SOFTKEY_KINDS = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 0, 0, 0, 0, 0};
    private static final boolean[] SOFTKEY_SEPARATORS = {true, false, false, false, true, false, false, false,
            false, false, false, false, false, false, true, false};
    // The native label buffer holds 259 characters and a terminating zero.
    private static final int SOFTKEY_LABEL_MAX = 259;

    // Soft-key table and browser: implemented natively over the form window.
    static native void setSoftkeyLayout(int size, int count1, int count2);
    static native boolean setSoftkeyEntry(int index, String label, int priority, int kind, boolean separator);
    static native void openBrowser();
}
