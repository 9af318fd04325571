package com.vylo.ams;

import java.io.IOException;
import java.io.InputStream;
import java.util.Vector;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.StringItem;

import com.vylo.util.I18nText;

// Installs every suite whose descriptor lies in the "-preinstall" folder,
// without a question, behind one progress form, on a thread of its own.
// The first failure stops the batch; what was installed before it stays.
// A batch that finished leaves the marker file MARKER in the base
// directory, so that the host's first-start rule stops firing.
public class Preinstaller extends InstallListener implements Runnable, CommandListener {
    public static final String MARKER = "preinstall.done";
    // Installed with the preinstalled flag: kept, and not removable.
    static final int PREINSTALL_FLAGS = 0x10;
    // Left aligned, under the MIDP 2.0 layout rules.
    private static final int ROW_LAYOUT = Item.LAYOUT_2 | Item.LAYOUT_LEFT;
    // Centred both ways.
    private static final int NOTICE_LAYOUT = Item.LAYOUT_CENTER | Item.LAYOUT_VCENTER;

    Display display;
    Installer installer;
    Gauge suiteGauge;
    volatile boolean cancelled;
    Manager manager;

    public Preinstaller(Manager manager, Display display) {
        this.manager = manager;
        this.display = display;
        cancelled = false;
        installer = Installer.getInstance();
    }

    // ---------------------------------------------------------------- the batch

    public void run() {
        CommandState state = Main.commandState;
        boolean leave = !state.manage;
        String folder = folderPath(state.preinstallDir);
        String failure = null;
        try {
            Vector descriptors = descriptorsOf(folder);
            if (descriptors.isEmpty() || isInstalled((String) descriptors.lastElement())) {
                AmsUtil.platformRequest(3, 1);
                markDone();
                finish(leave);
                return;
            }
            failure = installAll(state, folder, descriptors);
        } catch (IOException e) {
            failure = "49: " + e.toString();
        }
        // A step the cancel broke off (the compiler stops, say) fails: the
        // user asked for that.
        if (failure == null || cancelled) {
            AmsUtil.platformRequest(3, cancelled ? 4 : 1);
            if (!cancelled) {
                markDone();
            }
            finish(leave);
            return;
        }
        if (!leave) {
            manager.refreshList(SuiteRegistry.root);
        }
        Main.managerFailed("** Error preinstalling suites: " + failure);
        manager.errorAlert(failure, leave ? this : null);
        AmsUtil.platformRequest(3, 2, failure);
    }

    // The folder as the file layer reads it: "/" separators, one at each end.
    static String folderPath(String folder) {
        String path = folder.replace('\\', '/');
        if (!path.startsWith("/")) {
            path = "/" + path;
        }
        return path.endsWith("/") ? path : path + "/";
    }

    // The descriptors of the folder, last listed first. An archive alone
    // is never installed.
    static Vector descriptorsOf(String folder) throws IOException {
        Vector files = AmsStorage.list(folder);
        Vector descriptors = new Vector(10);
        for (int i = files.size() - 1; i >= 0; i--) {
            String path = (String) files.elementAt(i);
            if (path.toLowerCase().endsWith(".jad")) {
                descriptors.addElement(path);
            }
        }
        return descriptors;
    }

    // The registry holds the suite named by the descriptor's name and
    // vendor; a descriptor that cannot be read counts as not installed.
    static boolean isInstalled(String descriptorPath) {
        InputStream in = null;
        try {
            in = AmsStorage.openInput(descriptorPath);
            AppDescriptor attributes = new AppDescriptor();
            attributes.read(in, "UTF-8");
            String name = attributes.getProperty("MIDlet-Name");
            String vendor = attributes.getProperty("MIDlet-Vendor");
            return name != null && vendor != null && SuiteRegistry.findByVendorName(name, vendor) != null;
        } catch (IOException e) {
            return false;
        } finally {
            AmsStorage.closeQuietly(in);
        }
    }

    // Null when every suite was installed or the batch was cancelled, else
    // the failure's message.
    private String installAll(CommandState state, String folder, Vector descriptors) throws IOException {
        Gauge batchGauge = showProgress(descriptors.size());
        state.select = true;
        if (!state.dontDelete) {
            installer.removeStalePreinstalled();
        }
        manager.busy = true;
        for (int i = 0; i < descriptors.size() && !cancelled; i++) {
            suiteGauge.setValue(0);
            batchGauge.setValue(i + 1);
            String path = (String) descriptors.elementAt(i);
            if (isInstalled(path)) {
                continue;
            }
            LocalInstallRequest request = new LocalInstallRequest(folder, path, true, PREINSTALL_FLAGS);
            request.listener = this;
            request.hidden = state.hidden;
            try {
                if (!installer.install(request)) {
                    // Without a pending question the batch was cancelled.
                    return request.question == null ? null
                            : InstallErrors.localizedMessage(request.question, "MIDlet", path, true);
                }
            } catch (InstallException e) {
                return InstallErrors.localizedMessage(e, "MIDlet", path, true);
            } finally {
                installer.cleanup(request);
            }
        }
        return null;
    }

    private Gauge showProgress(int descriptorCount) {
        Form form = new Form(I18nText.text(42));
        StringItem heading = new StringItem(I18nText.text(43), "");
        Gauge batchGauge = new Gauge(I18nText.text(274), false, descriptorCount, 0);
        suiteGauge = new Gauge(I18nText.text(275), false, 100, 0);
        heading.setLayout(ROW_LAYOUT);
        batchGauge.setLayout(ROW_LAYOUT);
        suiteGauge.setLayout(ROW_LAYOUT);
        form.append(heading);
        form.append(batchGauge);
        form.append(suiteGauge);
        form.addCommand(manager.backCommand);
        form.setCommandListener(this);
        manager.show(form);
        return batchGauge;
    }

    private void finish(boolean leave) {
        if (leave) {
            manager.exit();
        } else {
            manager.refreshList(SuiteRegistry.root);
            manager.showList();
        }
    }

    // Empty; only its being there counts.
    private static void markDone() {
        try {
            AmsStorage.openOutput(AmsStorage.path(MARKER)).close();
        } catch (IOException e) {
            // the next plain start offers the batch again
        }
    }

    // ---------------------------------------------------------------- screens

    // The Back command of the progress form, or the dismissal of the error
    // alert of a run without the manager's list.
    public void commandAction(Command c, Displayable d) {
        if (c == manager.backCommand) {
            cancel();
        } else {
            manager.exit();
        }
    }

    // Once: the Back presses queued behind the first find the batch ending.
    private synchronized void cancel() {
        if (cancelled) {
            return;
        }
        cancelled = true;
        installer.cancel();
        Form form = new Form(I18nText.text(42));
        StringItem notice = new StringItem("", I18nText.text(408));
        notice.setLayout(NOTICE_LAYOUT);
        form.append(notice);
        manager.show(form);
    }

    // ---------------------------------------------------------------- installer's questions

    public void storeStarted() {
    }

    public void confirmSuiteInfo(Object properties) {
    }

    public void reconfirmSuiteInfo(Object properties) {
    }

    public void confirmAuthenticity(Object request) {
    }

    // An update drops the old record stores.
    public boolean keepRecordStores() {
        return false;
    }

    public void showNotice(String text, int kind) {
    }

    public Object chooseFolder() {
        return SuiteRegistry.root;
    }

    public void installCancelled() {
    }

    public void dismissPrompt() {
        cancel();
    }

    public boolean downloadProgress(int percent) {
        Gauge gauge = suiteGauge;
        if (gauge != null) {
            gauge.setValue(percent);
        }
        return !cancelled;
    }

    public boolean compileStatus(int textId, boolean starting) {
        Gauge gauge = suiteGauge;
        if (gauge != null) {
            gauge.setLabel(I18nText.text(textId));
        }
        InstallJob.pauseForTests();
        return !cancelled;
    }
}
