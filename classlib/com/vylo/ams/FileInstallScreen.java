package com.vylo.ams;

import java.io.IOException;
import java.util.Vector;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Spacer;

import com.vylo.util.I18nText;

// The manager's install-from-file screen: the descriptors and archives on
// the storage cards, found while a searching form animates. From the list a
// file is installed, its details shown, or every listed file deleted after
// a question.
final class FileInstallScreen implements CommandListener {
    // "Delete these files from the storage card?\n%1"
    static final int DELETE_FILES_TEXT = 921;

    static final Command install = I18nText.command(226, 8, Command.ITEM, 1);
    static final Command details = I18nText.command(238, 21, Command.ITEM, 1);
    static final Command deleteAll = I18nText.command(239, 22, Command.OK, 1);
    static final Command back = I18nText.command(222, 4, Command.CANCEL, 99);
    private static final Command deleteConfirmed = I18nText.command(239, 22, Command.OK, 1);

    final Manager manager;
    final Display display;
    final Displayable previous;
    // The folder of the entry last installed or shown.
    String folder;
    final List list;
    // Set by the scan thread; null until it ran or when it found nothing.
    volatile Vector entries;
    // Set by the scan thread once the list is filled, cleared again by the animation.
    volatile boolean scanDone;
    private Form detailsForm;

    FileInstallScreen(Manager manager) {
        this.manager = manager;
        display = manager.display;
        previous = display.getCurrent();
        list = new List(I18nText.text(723), List.IMPLICIT);
        search();
    }

    // The searching form, the animation of its gauge and the scan.
    private void search() {
        Form form = AmsUtil.newForm(I18nText.text(721));
        form.append(new ImageItem(null, IconProviderRegistry.getIcon("_dt_8.png"), 0x303, null));
        Gauge gauge = new Gauge(null, false, 100, 0);
        form.append(gauge);
        form.append(new Spacer(0, 5));
        AmsUtil.appendText(form, I18nText.text(722));
        show(form, false);
        new SearchAnimation(this, gauge).start();
        new InstallFileScanThread(this).start();
    }

    // The list, or an error over the screen the manager showed when there is nothing to list.
    void showList() {
        Vector found = entries;
        if (found == null || found.isEmpty()) {
            Alert alert = new Alert(I18nText.text(49), I18nText.text(281), null, AlertType.ERROR);
            alert.setTimeout(Alert.FOREVER);
            Manager.log(ScreenLine.of(alert, false));
            display.setCurrent(alert, previous);
            return;
        }
        list.addCommand(install);
        list.addCommand(deleteAll);
        list.addCommand(details);
        list.addCommand(back);
        list.setCommandListener(this);
        show(list, false);
    }

    public void commandAction(Command c, Displayable d) {
        if (c == back) {
            show(d == list ? previous : (Displayable) list, false);
        } else if (c == install || c == List.SELECT_COMMAND) {
            InstallFileEntry e = selected();
            if (e != null) {
                installEntry(e);
            }
        } else if (c == details) {
            InstallFileEntry e = selected();
            if (e != null) {
                folder = e.directory;
                showDetails(e);
            }
        } else if (c == deleteAll) {
            confirmDeleteAll();
        } else if (c == deleteConfirmed) {
            deleteListed();
        } else if (d instanceof Alert) {
            show(list, false);
        }
    }

    private InstallFileEntry selected() {
        Vector found = entries;
        int index = list.getSelectedIndex();
        return found != null && index >= 0 && index < found.size() ? (InstallFileEntry) found.elementAt(index) : null;
    }

    // Through a local request: a descriptor's JAR is taken from its own folder.
    private void installEntry(InstallFileEntry e) {
        folder = e.directory;
        InstallRequest request = new LocalInstallRequest(folder, folder + e.leafName, false, 4);
        InstallJob.start(manager, display, e.leafName, request);
    }

    private void showDetails(InstallFileEntry e) {
        try {
            detailsForm = InstallFileDetails.form(e);
        } catch (IOException failure) {
            Alert alert = new Alert(I18nText.text(49), e.leafName + "\n" + failure, null, AlertType.ERROR);
            alert.setTimeout(Alert.FOREVER);
            Manager.log(ScreenLine.of(alert, false));
            display.setCurrent(alert, list);
            return;
        }
        detailsForm.addCommand(back);
        detailsForm.setCommandListener(this);
        show(detailsForm, true);
    }

    // The question names every file that would go.
    private void confirmDeleteAll() {
        Vector found = entries;
        StringBuffer names = new StringBuffer();
        for (int i = 0; found != null && i < found.size(); i++) {
            names.append(i == 0 ? "" : "\n").append(((InstallFileEntry) found.elementAt(i)).path);
        }
        Alert alert = new Alert(I18nText.text(644), I18nText.textArg(DELETE_FILES_TEXT, names.toString()), null,
                AlertType.CONFIRMATION);
        alert.setTimeout(Alert.FOREVER);
        alert.addCommand(deleteConfirmed);
        alert.addCommand(back);
        alert.setCommandListener(this);
        show(alert, false);
    }

    // Each listed entry's own file, then a new scan of what is left.
    private void deleteListed() {
        Vector found = entries;
        for (int i = 0; found != null && i < found.size(); i++) {
            String path = ((InstallFileEntry) found.elementAt(i)).path;
            try {
                AmsStorage.delete(path);
            } catch (IOException e) {
                System.out.println("deleteAll: " + path + " not deleted: " + e.getMessage());
            }
        }
        entries = null;
        list.deleteAll();
        search();
    }

    private void show(Displayable d, boolean withItems) {
        Manager.log(ScreenLine.of(d, withItems));
        display.setCurrent(d);
    }
}
