package com.vylo.ams;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;
import javax.microedition.lcdui.UiAccess;
import javax.microedition.midlet.MIDlet;

import com.vylo.midp.MIDletMap;
import com.vylo.util.ObjectList;

// Drives a conformance test harness: installs the harness's next suite
// without a question, hands it to the AMS to run once (the next VM run),
// and is started again until the harness has no suite left. It installs
// code in any domain it is told, so only the test image runs it.
public class TCKRunner extends MIDlet implements Runnable, CommandListener {
    private static final String TITLE = "TCK Runner";
    private static final String ADD_URL_TEXT = "http://:8000/test/getNextApp.jad";
    private static final int PAUSE = 2000;
    // Install flags of the runner's requests.
    private static final int INSTALL_FLAGS = 0x20;

    String url;
    String domain;
    ObjectList domains;
    ObjectList urls;
    final Command start = new Command("Start", Command.SCREEN, 1);
    final Command setUrl = new Command("Set url", Command.SCREEN, 3);
    final Command ok = new Command("OK", Command.OK, 1);
    final Command setDomain = new Command("Set domain", Command.SCREEN, 2);
    final Command cancel = new Command("Cancel", Command.CANCEL, 10);
    final Command newEntry = new Command("New", Command.SCREEN, 5);
    final Command clear = new Command("Clear", Command.SCREEN, 4);
    final Command removeRunner = new Command("Remove TCK Runner From Menu", Command.SCREEN, 100);
    List domainList;
    List urlList;
    Form addDomainForm;
    Form addUrlForm;

    private final TckRunnerChoices choices = new TckRunnerChoices();

    public TCKRunner() {
        CommandState state = Main.commandState;
        choices.domain = state.domain;
        choices.setDomainChoices(System.getProperty("TCKRunnerMIDP.promptForDomain"));
        if (state.tckUrl == null) {
            choices.takeUrlProperty(System.getProperty("TCKRunnerMIDP.URL"));
        } else {
            choices.url = state.tckUrl;
        }
        url = choices.url;
        domain = choices.domain;
        urls = choices.urls;
        domains = choices.domains;
    }

    // The runner the manager's command starts, in a trusted context and
    // with a Display of its own beside the manager's.
    public static TCKRunner create() {
        CommandState state = Main.commandState;
        state.allowSpawn = true;
        MIDletMap remembered = MIDletMap.current();
        try {
            MIDletMap.setCurrent(new MIDletMap(true));
            UiAccess.createDisplay("com.vylo.ams.TCKRunner", null);
            return new TCKRunner();
        } finally {
            MIDletMap.setCurrent(remembered);
            state.allowSpawn = false;
        }
    }

    protected void startApp() {
        if (!BuildSettings.testRunner()) {
            // Without the test runner built in there is nothing to drive:
            // the command failed.
            Main.managerFailed("** No test runner in this build");
            Main.commandState.nextCommand = 1;
            notifyDestroyed();
            return;
        }
        boolean prompt = System.getProperty("TCKRunnerMIDP.prompt") != null
                || System.getProperty("TCKRunnerMIDP.promptForDomain") != null;
        if (Main.commandState.tckUrl == null && prompt) {
            readSettings();
            showPrompt();
        } else {
            new Thread(this).start();
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    // ---------------------------------------------------------------- screens

    private Form statusForm() {
        Form form = new Form(TITLE);
        form.append(new StringItem("Url:", url));
        form.append(new StringItem("Domain:", domain == null ? "" : domain));
        return form;
    }

    private void showPrompt() {
        domainList = null;
        urlList = null;
        addDomainForm = null;
        addUrlForm = null;
        Form form = statusForm();
        form.addCommand(setUrl);
        form.addCommand(setDomain);
        form.addCommand(start);
        form.addCommand(removeRunner);
        form.setCommandListener(this);
        show(form);
    }

    private List choiceList(String title, ObjectList items) {
        List list = new List(title, List.IMPLICIT);
        for (int i = 0; i < items.size(); i++) {
            list.append((String) items.elementAt(i), null);
        }
        list.addCommand(ok);
        list.addCommand(cancel);
        list.addCommand(newEntry);
        list.setCommandListener(this);
        show(list);
        return list;
    }

    private Form entryForm(String title, String text) {
        Form form = new Form(title);
        form.append(new TextField("", text, 256, TextField.ANY));
        form.addCommand(ok);
        form.addCommand(clear);
        form.setCommandListener(this);
        show(form);
        return form;
    }

    private void show(Displayable d) {
        Display.getDisplay(this).setCurrent(d);
    }

    public void commandAction(Command c, Displayable d) {
        if (c == cancel) {
            showPrompt();
        } else if (c == removeRunner) {
            disable();
        } else if (c == start) {
            new Thread(this).start();
        } else if (c == setUrl) {
            urlList = choiceList("Choose url:", urls);
        } else if (c == setDomain) {
            domainList = choiceList("Choose domain:", domains);
        } else if (c == newEntry && d == domainList) {
            addDomainForm = entryForm("Add domain:", "");
        } else if (c == newEntry && d == urlList) {
            addUrlForm = entryForm("Add url:", ADD_URL_TEXT);
        } else if (c == clear && d instanceof Form) {
            ((TextField) ((Form) d).get(0)).setString("");
        } else if (c == ok || c == List.SELECT_COMMAND) {
            choose(d);
        }
    }

    private void choose(Displayable d) {
        if (d == urlList || d == domainList) {
            List list = (List) d;
            int index = list.getSelectedIndex();
            if (index >= 0) {
                if (d == urlList) {
                    url = list.getString(index);
                } else {
                    domain = list.getString(index);
                }
            }
        } else if (d == addUrlForm || d == addDomainForm) {
            String text = ((TextField) ((Form) d).get(0)).getString();
            ObjectList items = d == addUrlForm ? urls : domains;
            if (d == addUrlForm) {
                url = text;
            } else {
                domain = text;
            }
            if (!items.contains(text)) {
                items.addElement(text);
                writeSettings();
            }
        }
        showPrompt();
    }

    private void disable() {
        SuiteRegistry.tckRunnerEnabled = false;
        try {
            SuiteRegistry.save(SuiteRegistry.root);
        } catch (IOException e) {
            System.out.println("enabletckrunner not saved: " + e);
        }
        Alert alert = new Alert("Disabled", "TCK Runner disabled", null, AlertType.INFO);
        show(alert);
    }

    // ---------------------------------------------------------------- settings file

    private static String settingsPath() {
        String name = System.getProperty("TCKRunnerMIDP.filename");
        return AmsStorage.path(name == null ? "tckrunner.txt" : name);
    }

    private void readSettings() {
        String path = settingsPath();
        if (!AmsStorage.exists(path)) {
            return;
        }
        try {
            InputStream in = AmsStorage.openInput(path);
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            try {
                AmsStorage.copyStream(in, bytes);
            } finally {
                in.close();
            }
            choices.read(new String(bytes.toByteArray()));
        } catch (IOException e) {
            System.out.println("tckrunner settings not read: " + e);
        }
    }

    private void writeSettings() {
        try {
            OutputStream out = AmsStorage.openOutput(settingsPath());
            try {
                out.write(choices.text().getBytes());
            } finally {
                out.close();
            }
        } catch (IOException e) {
            System.out.println("tckrunner settings not written: " + e);
        }
    }

    // ---------------------------------------------------------------- the run

    public void run() {
        CommandState state = Main.commandState;
        state.tckUrl = url;
        state.domain = domain;
        show(statusForm());
        Installer installer = Installer.getInstance();
        boolean loop = System.getProperty("TCKRunnerMIDP.loop") != null;
        while (true) {
            InstallRequest request = null;
            int retryable = 0;
            boolean installed = false;
            do {
                request = new InstallRequest(url, true, INSTALL_FLAGS);
                try {
                    installed = installer.install(request);
                    if (installed) {
                        break;
                    }
                    installer.cleanup(request);
                    retryable = 0;
                } catch (InstallException e) {
                    installer.cleanup(request);
                    // Other reasons leave the count: one alone ends the
                    // attempts, after a retryable one they go on.
                    if (e.reason == 1 || e.reason == 2 || e.reason == 40) {
                        retryable++;
                    }
                } catch (Exception e) {
                    installer.cleanup(request);
                    retryable = 0;
                } catch (Error e) {
                    installer.cleanup(request);
                    state.nextCommand = 1;
                    notifyDestroyed();
                    return;
                }
                pause();
            } while (retryable >= 1 && retryable <= 2);
            if (!installed) {
                // Three retryable failures: the harness has no suite left.
                state.nextCommand = retryable >= 3 ? 1 : 12;
                notifyDestroyed();
                return;
            }
            if (!loop) {
                runInstalled(state, request);
                return;
            }
            pause();
            try {
                installer.remove(request.storageName);
            } catch (IOException e) {
                System.out.println("tckrunner remove failed: " + e);
            }
        }
    }

    // Hands the new suite to the AMS: its first MIDlet runs once in the
    // next VM run and the suite is removed after it.
    private void runInstalled(CommandState state, InstallRequest request) {
        AmsUtil.platformRequest(14, 19, new String[] {request.storageName, "1"});
        state.nextCommand = 13;
        state.storageName = request.storageName;
        // By number: the suite's name need not be a MIDlet's; the name shows.
        state.midletNumber = 1;
        state.midletName = request.suiteName;
        state.runOnce = true;
        if (System.getProperty("TCKRunnerMIDP.single") != null) {
            state.manage = false;
        }
        notifyDestroyed();
    }

    private static void pause() {
        try {
            Thread.sleep(PAUSE);
        } catch (InterruptedException e) {
            // a shorter pause does no harm
        }
    }
}
