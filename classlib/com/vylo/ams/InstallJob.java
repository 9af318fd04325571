package com.vylo.ams;

import java.io.IOException;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;

import com.vylo.util.I18nText;
import com.vylo.util.OrderedProperties;

// One installation started from the manager's screens. The installer runs
// on the job's own thread and asks its questions through the job, which
// shows a screen and blocks that thread until a command answers. After the
// installer returns, the job offers to run the new suite, reports a
// failure or asks for credentials, and hands the screen back to the manager.
public final class InstallJob extends InstallListener implements Runnable, CommandListener {
    // Set by the caller: never ask before launching, never offer run-now.
    static final int NO_RUN_NOW_FLAG = 0x40000000;
    // Request flag of an installation the command line asked for.
    static final int COMMAND_LINE_FLAG = 1;
    // Centred, with a new line before and after.
    static final int ICON_LAYOUT = 0x303;
    static final int FIELD_MAX = 40;

    Command cancelCredentials;
    Command cancelCompile;
    Command retry;
    Command submitCredentials;
    boolean resultFlag;
    Command finishedCancel;
    Command finishedOk;
    Command runNowNo;
    Command runNowYes;
    Command launchMidlet;
    Command launchBack;
    Command idleCommand;
    Command infoInstall;
    Command infoCancel;
    Command untrustedCancel;
    Command untrustedOk;
    Command trustedOk;
    Command noticeOk;
    Command noticeCancel;
    Command keepYes;
    Command keepNo;
    Manager manager;
    Display display;
    Installer installer;
    String cancelledText;
    String compileText;
    Form credentialsForm;
    Command alertDefault;
    Command formDefault;
    TextField userField;
    TextField passwordField;
    Gauge gauge;
    Image compileImage;
    Alert noticeAlert;
    Form progressForm;
    Form compileForm;
    InstallRequest request;
    List midletList;
    SuiteEntry chosenSuite;
    boolean waiting;
    boolean answer;

    // Launched from the command line with the transient command (code 19).
    final boolean transientRun;
    // The manager's folder chooser holds the install thread.
    volatile boolean choosingFolder;
    // The MIDlet number to launch once the install thread wakes, 0 for none.
    private int launchNumber;
    // The failure or question alert last shown, for its commands.
    private Alert failureAlert;

    private InstallJob(Manager manager, Display display, InstallRequest request) {
        cancelCredentials = I18nText.command(222, 4, Command.CANCEL, 1);
        cancelCompile = I18nText.command(222, 4, Command.CANCEL, 1);
        retry = I18nText.command(227, 9, Command.OK, 1);
        submitCredentials = I18nText.command(225, 7, Command.SCREEN, 1);
        finishedCancel = I18nText.command(232, 14, Command.CANCEL, 1);
        finishedOk = I18nText.command(231, 13, Command.OK, 1);
        runNowNo = I18nText.command(232, 14, Command.CANCEL, 1);
        runNowYes = I18nText.command(231, 13, Command.OK, 1);
        launchMidlet = I18nText.command(234, 17, Command.SCREEN, 1);
        launchBack = I18nText.command(233, 15, Command.CANCEL, 1);
        idleCommand = I18nText.command(235, 18, Command.SCREEN, 10);
        infoInstall = I18nText.command(233, 15, Command.OK, 1);
        infoCancel = I18nText.command(222, 4, Command.CANCEL, 1);
        untrustedCancel = I18nText.command(232, 14, Command.CANCEL, 1);
        untrustedOk = I18nText.command(231, 13, Command.OK, 1);
        trustedOk = I18nText.command(227, 9, Command.OK, 1);
        noticeOk = I18nText.command(227, 9, Command.OK, 1);
        noticeCancel = I18nText.command(222, 4, Command.CANCEL, 1);
        keepYes = I18nText.command(231, 13, Command.OK, 1);
        keepNo = I18nText.command(232, 14, Command.CANCEL, 1);
        waiting = false;
        answer = false;
        this.manager = manager;
        this.display = display;
        this.request = request;
        installer = manager.installer;
        transientRun = manager.transientInstall;
    }

    // Shows the progress form and starts the install thread.
    public static InstallJob start(Manager manager, Display display, String name, InstallRequest request) {
        manager.busy = true;
        InstallJob job = new InstallJob(manager, display, request);
        manager.job = job;
        request.listener = job;
        String title = I18nText.textArg(112, name);
        job.cancelledText = I18nText.text(110);
        job.compileText = I18nText.text(111);
        job.gauge = new Gauge(null, false, 100, 0);
        String url = request.url == null ? "" : request.url;
        job.progressForm = manager.progressForm(title, url, job.gauge);
        job.progressForm.setCommandListener(job);
        job.show(job.progressForm, manager.backCommand, null, null);
        new Thread(job).start();
        return job;
    }

    // ---------------------------------------------------------------- install thread

    public void run() {
        boolean installed = false;
        try {
            show(progressForm, manager.backCommand, null, null);
            installed = installer.install(request);
            if (installed) {
                if (!succeeded()) {
                    return;
                }
            } else if (!request.cancelled) {
                showQuestion(request.question);
                return;
            } else if (!cancelled()) {
                return;
            }
        } catch (Throwable t) {
            failed(t);
            return;
        }
        end(installed);
    }

    // After a successful install: false when the run ends here (a MIDlet
    // was launched or the manager left).
    private boolean succeeded() {
        resultFlag = true;
        SuiteEntry suite = request.storageName == null ? null : SuiteRegistry.find(request.storageName);
        chosenSuite = suite;
        if (suite != null) {
            manager.rememberSelection(suite.firstChild != null ? suite.firstChild : suite);
        }
        boolean launch = false;
        if (!request.force && (request.flags & NO_RUN_NOW_FLAG) == 0) {
            if (transientRun || AmsUtil.platformRequest(5, 0) == 1) {
                launch = true;
            } else {
                Form form = AmsUtil.newForm(request.suiteName);
                AmsUtil.appendText(form, I18nText.text(105) + "\n\n");
                form.addCommand(runNowYes);
                form.addCommand(runNowNo);
                form.setCommandListener(this);
                launchNumber = 0;
                arm();
                show(form, runNowNo, null, null);
                waitForAnswer();
                launch = launchNumber != 0;
            }
        } else {
            launch = transientRun;
        }
        if (launch && suite != null) {
            return !launchFrom(suite);
        }
        return !transientRun;
    }

    // Launches the suite's only MIDlet, or the one chosen from its list;
    // true when a MIDlet was launched.
    private boolean launchFrom(SuiteEntry suite) {
        int number = 1;
        if (suite.childCount != 1) {
            List list = new List(I18nText.text(123), List.IMPLICIT);
            for (SuiteEntry m = suite.firstChild; m != null; m = m.next) {
                list.append(EntryLabels.shown(m.name), null);
            }
            list.addCommand(launchMidlet);
            list.addCommand(launchBack);
            list.setCommandListener(this);
            midletList = list;
            launchNumber = 0;
            arm();
            show(list, launchBack, null, null);
            waitForAnswer();
            number = launchNumber;
        }
        SuiteEntry midlet = number > 0 ? midletNumbered(suite, number) : null;
        if (midlet == null) {
            return false;
        }
        manager.busy = false;
        manager.launch(midlet, 18);
        return true;
    }

    private static SuiteEntry midletNumbered(SuiteEntry suite, int number) {
        int position = 1;
        for (SuiteEntry m = suite.firstChild; m != null; m = m.next, position++) {
            if (m.midletNumber == number || (m.midletNumber == 0 && position == number)) {
                return m;
            }
        }
        return null;
    }

    // The installer stopped at a question: its text, with Retry (consent)
    // and Cancel (refusal).
    private void showQuestion(InstallException question) {
        String text = question == null ? I18nText.text(642)
                : InstallErrors.localizedMessage(question, request.suiteName, request.url, false);
        Alert alert = new Alert(I18nText.text(48), text, null, AlertType.WARNING);
        alert.setTimeout(Alert.FOREVER);
        alert.addCommand(cancelCredentials);
        alert.addCommand(retry);
        alert.setCommandListener(this);
        failureAlert = alert;
        show(progressForm, manager.backCommand, alert, cancelCredentials);
    }

    // The installation was cancelled: false when the run ends here.
    private boolean cancelled() {
        if (manage()) {
            Alert alert = new Alert(I18nText.text(417), cancelledText, null, AlertType.WARNING);
            alert.setTimeout(Alert.FOREVER);
            alert.setCommandListener(this);
            show(null, null, alert, Alert.DISMISS_COMMAND);
            return false;
        }
        if (fromCommandLine()) {
            return true;
        }
        manager.exit();
        return false;
    }

    // An exception out of the installer or the steps after it.
    private void failed(Throwable t) {
        if (installer.isCancelled()) {
            finishCancelled();
            if (cancelled()) {
                end(false);
            }
            return;
        }
        if (t instanceof InstallException && ((InstallException) t).reason == 33) {
            showCredentials();
            return;
        }
        String message = failureMessage(t);
        installer.cleanup(request);
        if (manage() || !fromCommandLine()) {
            Alert alert = errorAlert(message);
            alert.setCommandListener(this);
            manager.refreshList(manager.currentFolder);
            show(manager.mainList, null, alert, Alert.DISMISS_COMMAND);
        }
        if (transientRun) {
            return;
        }
        if (t instanceof InstallException && ((InstallException) t).reason == 37
                && PageLinks.isPageType(((InstallException) t).detail) && fromCommandLine()) {
            // The browser takes the screen over: the End key is no longer
            // this finished job's to answer.
            manager.busy = false;
            manager.openWebInstall(request.url);
            return;
        }
        if (!manage() && fromCommandLine()) {
            arm();
            show(finishedForm(), finishedCancel, errorAlert(message), Alert.DISMISS_COMMAND);
            waitForAnswer();
        }
    }

    // A step broken off by the cancel (a download, the compiler): the
    // installer's cancellation step sends the cancel report and cleans up;
    // a commit that had begun has sent it already.
    private void finishCancelled() {
        if (!request.committing) {
            try {
                installer.install(request);
                return;
            } catch (Throwable t) {
                // cleaned up below
            }
        }
        installer.cleanup(request);
    }

    String failureMessage(Throwable t) {
        if (t instanceof InstallException) {
            InstallException e = shortOfStorage((InstallException) t, request.jarSize, AmsStorage.freeSpace());
            return InstallErrors.localizedMessage(e, request.suiteName, request.url, true);
        }
        if (t instanceof IOException) {
            return I18nText.textArg(642, t.getMessage() == null ? t.toString() : t.getMessage());
        }
        String message = t.getMessage();
        if (message == null) {
            message = I18nText.textArg(82, t.toString());
        }
        System.out.println(message);
        t.printStackTrace();
        return message;
    }

    // A compile that failed (61) with less free storage than twice the
    // archive was short of storage: reason 30 with the kilobytes needed.
    public static InstallException shortOfStorage(InstallException e, int jarSize, int free) {
        int needed = 2 * jarSize;
        if (e.reason == 61 && jarSize > 0 && free < needed) {
            return new InstallException(30, String.valueOf((needed + 1023) / 1024));
        }
        return e;
    }

    private Alert errorAlert(String message) {
        Alert alert = new Alert(I18nText.text(49), message, null, AlertType.ERROR);
        alert.setTimeout(Alert.FOREVER);
        return alert;
    }

    // The end of a run that did not launch: the finished form for the
    // command line without the list, then the list with the new suite.
    private void end(boolean installed) {
        if (transientRun) {
            return;
        }
        if (!manage() && fromCommandLine()) {
            arm();
            show(finishedForm(), finishedCancel, null, null);
            waitForAnswer();
        }
        if (!installed) {
            return;
        }
        if (!manage() && !fromCommandLine()) {
            manager.exit();
            return;
        }
        SuiteEntry suite = chosenSuite;
        manager.refreshList(suite != null && suite.parent != null ? suite.parent : manager.currentFolder);
        if (suite != null) {
            manager.select(suite);
        }
        manager.showList();
    }

    private Form finishedForm() {
        Form form = AmsUtil.newForm(I18nText.text(268));
        AmsUtil.appendText(form, I18nText.text(104));
        form.addCommand(finishedOk);
        form.addCommand(finishedCancel);
        form.setCommandListener(this);
        return form;
    }

    private static boolean manage() {
        CommandState state = Main.commandState;
        return state != null && state.manage;
    }

    private boolean fromCommandLine() {
        return (request.flags & COMMAND_LINE_FLAG) != 0;
    }

    // ---------------------------------------------------------------- credentials

    private void showCredentials() {
        if (credentialsForm == null) {
            Form form = new Form(null);
            userField = new TextField(I18nText.text(119), "", FIELD_MAX, TextField.ANY);
            passwordField = new TextField(I18nText.text(120), "", FIELD_MAX, TextField.PASSWORD);
            form.append(userField);
            form.append(passwordField);
            form.addCommand(cancelCredentials);
            form.addCommand(submitCredentials);
            form.setCommandListener(this);
            credentialsForm = form;
        }
        passwordField.setString("");
        show(credentialsForm, cancelCredentials, null, null);
    }

    private void submitCredentials() {
        String user = userField.getString();
        String password = passwordField.getString();
        if (user.length() == 0 || password.length() == 0) {
            Alert alert = errorAlert(I18nText.text(user.length() == 0 ? 121 : 122));
            alert.setTimeout(Manager.ALERT_TIMEOUT);
            show(credentialsForm, cancelCredentials, alert, Alert.DISMISS_COMMAND);
            return;
        }
        request.userName = user;
        request.password = password;
        new Thread(this).start();
    }

    // ---------------------------------------------------------------- screens

    // Records the default commands that dismissPrompt applies, then shows
    // the alert over the screen, or either alone.
    private void show(Displayable screen, Command screenDefault, Alert alert, Command alertDefault) {
        formDefault = screenDefault;
        this.alertDefault = alertDefault;
        if (screen != null) {
            Manager.log(ScreenLine.of(screen, screen != progressForm && screen != compileForm));
        }
        if (alert != null) {
            Manager.log(ScreenLine.of(alert, false));
        }
        if (alert != null && screen != null) {
            display.setCurrent(alert, screen);
        } else if (alert != null) {
            display.setCurrent(alert);
        } else {
            display.setCurrent(screen);
        }
    }

    // The compile form emptied, then the text and the gauge when shown.
    private void showCompileForm(int textId, boolean shown, boolean withCancel) {
        if (compileForm == null) {
            compileForm = AmsUtil.newForm(I18nText.text(217));
            gauge = new Gauge("", false, 100, 0);
            gauge.setLayout(Item.LAYOUT_LEFT);
            compileImage = IconProviderRegistry.getIcon("_compiling.png");
            compileForm.setCommandListener(this);
        }
        Form form = compileForm;
        form.deleteAll();
        gauge.setMaxValue(100);
        gauge.setValue(0);
        if (shown) {
            AmsUtil.appendText(form, I18nText.text(textId));
            form.append(gauge);
            form.insert(0, new ImageItem(null, compileImage, ICON_LAYOUT, null));
        }
        form.insert(0, new Spacer(0, 5));
        if (withCancel) {
            form.addCommand(cancelCompile);
        } else {
            form.removeCommand(cancelCompile);
        }
        show(form, withCancel ? cancelCompile : null, null, null);
    }

    // ---------------------------------------------------------------- installer's questions

    public void storeStarted() {
        showCompileForm(0, false, false);
    }

    public void confirmSuiteInfo(Object properties) {
        Form form;
        try {
            form = manager.showInfo(null, (OrderedProperties) properties);
        } catch (IOException e) {
            form = AmsUtil.newForm(I18nText.text(50));
        }
        form.addCommand(infoInstall);
        form.addCommand(infoCancel);
        form.setCommandListener(this);
        arm();
        show(form, infoCancel, null, null);
        waitForAnswer();
    }

    public void reconfirmSuiteInfo(Object properties) {
        confirmSuiteInfo(properties);
    }

    public void confirmAuthenticity(Object r) {
        InstallRequest req = (InstallRequest) r;
        Alert alert;
        Command dflt;
        if (com.vylo.security.ProtectionDomains.indexOf(req.domain) == 0) {
            alert = new Alert(I18nText.text(279), I18nText.textArg(278, req.suiteName), null, AlertType.WARNING);
            alert.addCommand(untrustedCancel);
            alert.addCommand(untrustedOk);
            dflt = untrustedCancel;
        } else {
            alert = new Alert(I18nText.text(317), I18nText.textArgs(316, new String[] {req.suiteName, req.signer}),
                    null, null);
            alert.addCommand(trustedOk);
            dflt = trustedOk;
        }
        alert.setTimeout(Alert.FOREVER);
        alert.setCommandListener(this);
        arm();
        show(null, formDefault, alert, dflt);
        waitForAnswer();
    }

    public boolean keepRecordStores() {
        Alert alert = new Alert(I18nText.text(268), I18nText.text(589), null, AlertType.CONFIRMATION);
        alert.addCommand(keepYes);
        alert.addCommand(keepNo);
        alert.setTimeout(Alert.FOREVER);
        alert.setCommandListener(this);
        answer = true;
        arm();
        show(null, formDefault, alert, keepYes);
        waitForAnswer();
        return answer;
    }

    public void showNotice(String text, int timeout) {
        Alert alert = new Alert(I18nText.text(50), text, null, AlertType.INFO);
        Command dflt;
        if (timeout < 1) {
            alert.setTimeout(Alert.FOREVER);
            alert.addCommand(noticeOk);
            dflt = noticeOk;
        } else {
            alert.setTimeout(timeout);
            dflt = Alert.DISMISS_COMMAND;
        }
        alert.setCommandListener(this);
        noticeAlert = alert;
        arm();
        show(null, formDefault, alert, dflt);
        waitForAnswer();
    }

    public Object chooseFolder() {
        choosingFolder = true;
        SuiteEntry folder = null;
        try {
            folder = manager.chooseFolder(null);
        } finally {
            choosingFolder = false;
            manager.busy = true;
        }
        if (folder != null) {
            show(progressForm, manager.backCommand, null, null);
        }
        return folder;
    }

    public synchronized void installCancelled() {
        Form form = AmsUtil.newForm(I18nText.text(217));
        AmsUtil.appendText(form, "\n" + I18nText.text(418));
        AmsUtil.appendText(form, "\n" + I18nText.text(283));
        show(form, null, null, null);
        answered();
    }

    // The Back key while the manager is busy: the default command of the
    // screen in front; on the folder chooser (the manager's) its Back.
    public void dismissPrompt() {
        Displayable current = display.getCurrent();
        if (choosingFolder) {
            // The chooser and its folder name prompt take Back; an alert
            // over the prompt goes when it is dismissed.
            if (current == manager.chooserList || current == manager.folderNameBox) {
                manager.commandAction(manager.backCommand, current);
            }
            return;
        }
        Command c;
        if (current instanceof Alert) {
            c = alertDefault;
            alertDefault = null;
        } else {
            c = formDefault;
            formDefault = null;
        }
        if (c != null) {
            commandAction(c, current);
        }
    }

    public boolean downloadProgress(int percent) {
        Gauge g = gauge;
        if (g != null) {
            if (percent == -1) {
                if (g.getMaxValue() != Gauge.INDEFINITE) {
                    g.setMaxValue(Gauge.INDEFINITE);
                    g.setValue(Gauge.CONTINUOUS_RUNNING);
                }
            } else {
                if (g.getMaxValue() == Gauge.INDEFINITE) {
                    g.setMaxValue(100);
                }
                g.setValue(percent);
            }
        }
        return !request.cancelled;
    }

    public boolean compileStatus(int textId, boolean show) {
        showCompileForm(textId, show, !request.cancelled);
        pauseForTests();
        return !request.cancelled;
    }

    // With "com.vylo.ams.compilePause" (milliseconds) the compile form
    // stays a while before the work starts: a test's key lands on it.
    static void pauseForTests() {
        String pause = System.getProperty("com.vylo.ams.compilePause");
        if (pause == null) {
            return;
        }
        try {
            Thread.sleep(Integer.parseInt(pause));
        } catch (Exception e) {
            // no pause
        }
    }

    // ---------------------------------------------------------------- waiting

    // Called before the screen of a question is shown: an answer that comes
    // before waitForAnswer is kept, not lost.
    private synchronized void arm() {
        waiting = true;
    }

    // Blocks the install thread until a command answers; a cancelled request
    // never waits.
    synchronized void waitForAnswer() {
        while (waiting && !request.cancelled) {
            try {
                wait();
            } catch (InterruptedException e) {
                break;
            }
        }
        waiting = false;
    }

    synchronized void answered() {
        if (waiting) {
            waiting = false;
        }
        notifyAll();
    }

    // Not under the job's lock: a commit holds the request's lock while it
    // asks about the record stores, which takes the job's.
    void cancel() {
        installer.cancel();
    }

    // Refusing a question: the installer runs its cancellation step, which
    // sends the cancel report and drops the temporary registrations.
    private void refuse() {
        request.cancelled = true;
        new Thread(this).start();
    }

    // ---------------------------------------------------------------- commands

    public void commandAction(Command c, Displayable d) {
        if (d == null) {
            if (c == cancelCredentials) {
                cancel();
            }
            return;
        }
        if (c == submitCredentials) {
            submitCredentials();
        } else if (c == retry) {
            new Thread(this).start();
        } else if (c == cancelCredentials) {
            refuse();
            answered();
        } else if (c == cancelCompile || c == manager.backCommand || c == untrustedCancel || c == infoCancel) {
            cancel();
        } else if (c == infoInstall) {
            infoInstall();
            answered();
        } else if (c == Alert.DISMISS_COMMAND) {
            if (d == noticeAlert || (!manage() && fromCommandLine())) {
                answered();
            } else {
                manager.showList();
            }
        } else if (c == finishedOk) {
            AmsUtil.platformRequest(4, 1);
            Main.commandState.status = 0;
            manager.exitToIdle();
        } else if (c == finishedCancel) {
            AmsUtil.platformRequest(4, 2);
            if (!resultFlag) {
                manager.showList();
            } else {
                answered();
            }
        } else if (c == runNowYes) {
            launchNumber = -1;
            answered();
        } else if (c == runNowNo || c == launchBack || c == idleCommand || c == noticeOk || c == noticeCancel) {
            answered();
        } else if (d == midletList && (c == List.SELECT_COMMAND || c == launchMidlet)) {
            launchNumber = midletList.getSelectedIndex() + 1;
            answered();
        } else if (c == untrustedOk || c == trustedOk) {
            show(progressForm, manager.backCommand, null, null);
            answered();
        } else if (c == keepYes || c == keepNo) {
            answer = c == keepYes;
            answered();
        } else if (c == manager.returnCommand) {
            manager.commandAction(c, d);
        }
    }

    // The archive's file name under the gauge, then the progress form again
    // (or the checking form while the request stands at step 6).
    private void infoInstall() {
        if (request.jarUrl != null) {
            StringItem name = new StringItem(null, jarFileName(request.jarUrl));
            name.setLayout(Item.LAYOUT_LEFT);
            int last = progressForm.size() - 1;
            if (last >= 0 && progressForm.get(last) instanceof StringItem) {
                progressForm.set(last, name);
            } else {
                progressForm.append(name);
            }
        }
        if (gauge != null) {
            gauge.setValue(0);
        }
        if (request.step == 6) {
            Form form = AmsUtil.newForm(I18nText.text(217));
            AmsUtil.appendText(form, "\n" + I18nText.textArg(623, ""));
            AmsUtil.appendText(form, "\n" + I18nText.text(283));
            show(form, null, null, null);
        } else {
            show(progressForm, manager.backCommand, null, null);
        }
    }

    // The URL's last segment, cut before "?", without a leading "=".
    public static String jarFileName(String url) {
        String name = url.substring(url.lastIndexOf('/') + 1);
        int query = name.indexOf('?');
        if (query >= 0) {
            name = name.substring(0, query);
        }
        return name.startsWith("=") ? name.substring(1) : name;
    }
}
