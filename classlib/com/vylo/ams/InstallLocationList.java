package com.vylo.ams;

import java.io.IOException;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.TextField;

import com.vylo.util.I18nText;

// The manager's list of download pages: open one in the web install
// browser, or add, edit, copy and delete them.
public final class InstallLocationList implements CommandListener {
    // The built-in pages when the file gives none: properties
    // "vylo.install-location.<n>.name" and ".url", n from 1 to 3.
    private static final String[] DEFAULT_NAMES = {"Test pages", "Test suites", "Local server"};
    private static final String[] DEFAULT_URLS = {
        "http://127.0.0.1:8080/", "http://127.0.0.1:8080/suites/", "http://localhost:8080/",
    };

    List list;
    Form editForm;
    Alert deleteAlert;
    TextField nameField;
    TextField urlField;
    final Command newLocation = I18nText.command(230, 12, Command.SCREEN, 1);
    final Command open = I18nText.command(226, 8, Command.ITEM, 1);
    final Command edit = I18nText.command(229, 11, Command.ITEM, 2);
    final Command copy = I18nText.command(245, 28, Command.ITEM, 3);
    final Command delete = I18nText.command(239, 22, Command.ITEM, 4);
    final Command deleteConfirm = I18nText.command(239, 22, Command.OK, 4);
    final Command back = I18nText.command(222, 4, Command.CANCEL, 99);
    final Command save = I18nText.command(227, 9, Command.OK, 1);
    private final Manager manager;
    private InstallLocations locations = new InstallLocations();
    private int editIndex = -1;

    public InstallLocationList(Manager manager) {
        this.manager = manager;
        try {
            locations.load();
        } catch (IOException e) {
            // the entries read before the fault stay
        }
        if (locations.size() == 0) {
            addBuiltIns(locations);
        }
        showList();
    }

    static void addBuiltIns(InstallLocations locations) {
        for (int n = 1; n <= 3; n++) {
            String name = property("vylo.install-location." + n + ".name", DEFAULT_NAMES[n - 1]);
            String url = property("vylo.install-location." + n + ".url", DEFAULT_URLS[n - 1]);
            if (name.length() > 0 && url.length() > 0) {
                locations.add(name, url);
            }
        }
    }

    private static String property(String key, String fallback) {
        String value = System.getProperty(key);
        return value == null ? fallback : value;
    }

    private void showList() {
        list = new List(I18nText.text(115), List.IMPLICIT);
        for (int i = 0; i < locations.size(); i++) {
            list.append(locations.nameAt(i), null);
        }
        if (locations.size() > 0) {
            list.addCommand(open);
            list.addCommand(edit);
            list.addCommand(delete);
            list.addCommand(copy);
        }
        list.addCommand(newLocation);
        list.addCommand(back);
        list.setCommandListener(this);
        manager.show(list);
    }

    public void commandAction(Command c, Displayable d) {
        if (d == list) {
            listCommand(c);
        } else if (d == editForm) {
            if (c == save) {
                saveForm();
            } else {
                showList();
            }
        } else if (d == deleteAlert) {
            if (c == deleteConfirm) {
                locations.remove(list.getSelectedIndex());
                saveAndShow();
            } else {
                showList();
            }
        }
    }

    private void listCommand(Command c) {
        int selected = list.getSelectedIndex();
        if (c == back) {
            manager.showList();
        } else if (c == newLocation) {
            editIndex = -1;
            showForm(57, "", "http://");
        } else if (selected < 0) {
            return;
        } else if (c == open || c == List.SELECT_COMMAND) {
            manager.openWebInstall(locations.urlAt(selected));
        } else if (c == edit) {
            editIndex = selected;
            showForm(445, locations.nameAt(selected), locations.urlAt(selected));
        } else if (c == copy) {
            editIndex = -1;
            showForm(446, locations.nameAt(selected), locations.urlAt(selected));
        } else if (c == delete) {
            String[] args = {locations.nameAt(selected), locations.urlAt(selected)};
            deleteAlert = new Alert(I18nText.text(447), I18nText.textArgs(448, args), null, AlertType.CONFIRMATION);
            deleteAlert.setTimeout(Alert.FOREVER);
            deleteAlert.addCommand(back);
            deleteAlert.addCommand(deleteConfirm);
            deleteAlert.setCommandListener(this);
            manager.show(deleteAlert);
        }
    }

    private void showForm(int title, String name, String url) {
        editForm = new Form(I18nText.text(title));
        nameField = new TextField(I18nText.text(116), name, fieldSize(name), TextField.ANY);
        urlField = new TextField(I18nText.text(117), url, fieldSize(url), TextField.URL);
        editForm.append(nameField);
        editForm.append(urlField);
        editForm.addCommand(back);
        editForm.addCommand(save);
        editForm.setCommandListener(this);
        manager.show(editForm);
    }

    // 1024 characters, or more for a longer entry that the file brought:
    // a text field refuses a text longer than its size.
    private static int fieldSize(String text) {
        return Math.max(1024, text.length());
    }

    private void saveForm() {
        String name = nameField.getString();
        String url = urlField.getString();
        if (name.length() == 0) {
            AlertType.ERROR.playSound(manager.display);
            return;
        }
        if (!InstallLocations.storable(name) || !InstallLocations.storable(url)) {
            errorOver(editForm, 449);
            return;
        }
        if (editIndex < 0) {
            locations.add(name, url);
        } else {
            locations.replace(editIndex, name, url);
        }
        saveAndShow();
    }

    // On a failed save the list on screen and in the file is the old one.
    private void saveAndShow() {
        try {
            locations.save();
        } catch (IOException e) {
            locations = savedCopy();
            showList();
            errorOver(list, 450);
            return;
        }
        showList();
    }

    private InstallLocations savedCopy() {
        InstallLocations old = new InstallLocations();
        try {
            old.load();
        } catch (IOException e) {
            // keep what could be read
        }
        return old;
    }

    private void errorOver(Displayable next, int text) {
        Alert alert = new Alert(I18nText.text(49), I18nText.text(text), null, AlertType.ERROR);
        alert.setTimeout(Alert.FOREVER);
        manager.showOver(alert, next);
    }
}
