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
import javax.microedition.lcdui.List;
import javax.microedition.midlet.MIDlet;

import com.vylo.midp.lcdui.ItemCommandsList;
import com.vylo.util.I18nText;

// The first application manager: one list of the installed suites' MIDlets,
// from which SELECT launches one and Exit leaves. It never runs a MIDlet
// itself: a launch writes the run into the command state and ends, and the
// AMS entry runs the MIDlet, then starts the manager again on the same
// selection. It also runs the preinstaller of "-preinstall".
public class Manager extends MIDlet implements CommandListener {
    // The running manager, between startApp and destroyApp.
    public static Manager instance;
    // Every alert of the manager waits for the user.
    public static final int ALERT_TIMEOUT = Alert.FOREVER;
    // Installs from the manager's screens come later; this text says so.
    static final int INSTALL_ELSEWHERE_TEXT = 900;
    // Where the screens shown are logged as one line each, when set: a
    // script sees which screen the manager put up.
    static PrintStream screenLog;

    // An install job or the preinstaller owns the screen.
    public volatile boolean busy;
    SuiteEntry currentFolder;
    Installer installer;
    ItemCommandsList mainList;
    Display display;
    int entryCount;
    boolean paused;
    // Element i of mainList shows entries[i].
    SuiteEntry[] entries = new SuiteEntry[0];
    Preinstaller preinstaller;
    SuiteEntry lastLaunched;
    public Command exitCommand;
    public Command backCommand;

    public Manager() {
        exitCommand = I18nText.command(431, 431, Command.EXIT, 990);
        backCommand = I18nText.command(4, 4, Command.CANCEL, 10);
        installer = Installer.getInstance();
        display = Display.getDisplay(this);
        CommandState state = Main.commandState;
        currentFolder = state != null && state.folder != null ? state.folder : SuiteRegistry.root;
        if ("true".equals(System.getProperty("com.vylo.ams.printScreens"))) {
            screenLog = System.out;
        }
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
        case 9:
        case 10:
        case 19:
            state.command = 12;
            errorAlert(I18nText.text(INSTALL_ELSEWHERE_TEXT), null);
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
        Alert alert = new Alert(I18nText.text(49), I18nText.textArgs(264, new String[] {state.storageName}), null,
                AlertType.ERROR);
        alert.setTimeout(ALERT_TIMEOUT);
        showScreen(alert);
    }

    // ---------------------------------------------------------------- the list

    public SuiteEntry currentFolder() {
        return currentFolder;
    }

    // Lists the suite's MIDlets when given a suite; otherwise every suite
    // of the registry that is not hidden, a suite of several MIDlets
    // followed by them. Folders are not shown: their suites are listed
    // with the others.
    public synchronized void refreshList(SuiteEntry folder) {
        currentFolder = folder;
        boolean suite = folder.kind == SuiteEntry.SUITE;
        Vector shown = new Vector(10);
        if (suite) {
            addMidlets(shown, folder);
        } else {
            Vector suites = SuiteRegistry.listSuites(null);
            for (int i = 0; i < suites.size(); i++) {
                SuiteEntry s = (SuiteEntry) suites.elementAt(i);
                shown.addElement(s);
                if (s.childCount > 1) {
                    addMidlets(shown, s);
                }
            }
        }
        entries = sorted(shown);
        entryCount = entries.length;
        ItemCommandsList list = AmsUtil.newItemCommandsList(suite ? folder.name : I18nText.text(92));
        for (int i = 0; i < entries.length; i++) {
            list.append(entries[i].name, null);
        }
        list.addCommand(exitCommand);
        list.setCommandListener(this);
        if (entries.length > 0) {
            list.setSelectedIndex(0, true);
        }
        mainList = list;
    }

    private static void addMidlets(Vector shown, SuiteEntry suite) {
        for (SuiteEntry m = suite.firstChild; m != null; m = m.next) {
            if (!m.hidden) {
                shown.addElement(m);
            }
        }
    }

    // In SuiteEntry.compare order; the lists are short.
    private static SuiteEntry[] sorted(Vector shown) {
        SuiteEntry[] a = new SuiteEntry[shown.size()];
        shown.copyInto(a);
        for (int i = 1; i < a.length; i++) {
            SuiteEntry e = a[i];
            int j = i;
            while (j > 0 && SuiteEntry.compare(a[j - 1], e) > 0) {
                a[j] = a[j - 1];
                j--;
            }
            a[j] = e;
        }
        return a;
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
        show(d);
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
        log(screenLine(d));
        display.setCurrent(d);
    }

    private static void log(String line) {
        PrintStream out = screenLog;
        if (out != null) {
            out.println(line);
        }
    }

    // "screen" KIND "title", then the elements of a list or an alert's text.
    private static String screenLine(Displayable d) {
        String kind = d instanceof List ? "List" : d instanceof Alert ? "Alert" : d instanceof Form ? "Form" : "Screen";
        StringBuffer line = new StringBuffer("screen ").append(kind).append(" \"").append(d.getTitle()).append('"');
        if (d instanceof List) {
            List list = (List) d;
            for (int i = 0; i < list.size(); i++) {
                line.append(i == 0 ? ": " : " | ").append(list.getString(i));
            }
        } else if (d instanceof Alert) {
            line.append(": ").append(((Alert) d).getString());
        }
        return line.toString();
    }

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

    // ---------------------------------------------------------------- ending

    public void exit() {
        destroyApp(true);
        notifyDestroyed();
    }

    public void exitToIdle() {
        Main.commandState.nextCommand = 1;
        exit();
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
        if (entry.kind != SuiteEntry.MIDLET) {
            state.managerIndex = -SuiteRegistry.storageNumber(entry.storageName);
            return;
        }
        SuiteEntry target = entry.parent != null && entry.parent.childCount == 1 ? entry.parent : entry;
        state.managerIndex = lastIndexOf(target);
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

    private int lastIndexOf(SuiteEntry e) {
        for (int i = entryCount - 1; i >= 0; i--) {
            if (entries[i] == e) {
                return i;
            }
        }
        return -1;
    }

    // The End key while the manager is in front: it cancels a batch that
    // owns the screen, leaves the list, and brings the list back from any
    // other screen.
    public void backKey() {
        Displayable current = display.getCurrent();
        if (current == null) {
            exitToIdle();
        } else if (busy) {
            Preinstaller batch = preinstaller;
            if (batch != null) {
                batch.dismissPrompt();
            }
        } else if (current != mainList) {
            showList();
        } else if (currentFolder.kind == SuiteEntry.SUITE) {
            refreshList(SuiteRegistry.root);
            showList();
        } else {
            exitToIdle();
        }
    }

    // ---------------------------------------------------------------- commands

    public void commandAction(Command c, Displayable d) {
        if (c == null) {
            return;
        }
        if (c == exitCommand) {
            exitToIdle();
        } else if (d == mainList && c == List.SELECT_COMMAND) {
            int index = mainList.getSelectedIndex();
            if (index >= 0 && index < entryCount) {
                open(entries[index]);
            }
        } else if (d != mainList) {
            showList();
        }
    }

    // A suite of one MIDlet launches it, a MIDlet itself; with command 7
    // the choice goes to the platform instead.
    private void open(SuiteEntry e) {
        CommandState state = Main.commandState;
        SuiteEntry midlet = e.kind == SuiteEntry.SUITE && e.childCount == 1 ? e.firstChild : e;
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
        launch(midlet, 18);
    }

    // Soft-key table and browser: implemented natively over the form window.
    static native void setSoftkeyLayout(int size, int count1, int count2);
    static native boolean setSoftkeyEntry(int index, String label, int priority, int kind, boolean separator);
    static native void openBrowser();
}
