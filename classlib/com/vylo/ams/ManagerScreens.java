package com.vylo.ams;

import java.io.IOException;
import java.util.Vector;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.UiAccess;

import com.vylo.util.I18nText;

// The manager's screens for one entry: information, delete, new folder,
// rename, the folder choosers and moving. Their state lives in the
// manager's fields; every change of the registry that cannot be saved is
// undone in memory and reported, so that the list shows what the file holds.
final class ManagerScreens {
    // "The change could not be saved: %1"
    static final int NOT_SAVED_TEXT = 901;
    // "A name cannot hold control characters such as line feeds or tabs."
    static final int CONTROL_CHARACTERS_TEXT = 902;
    // The prompts take names of at most this many characters.
    static final int NAME_MAX = 64;

    private final Manager m;

    ManagerScreens(Manager manager) {
        m = manager;
    }

    // Commands of every screen but the list.
    void commandAction(Command c, Displayable d) {
        if (d == m.folderNameBox && (c == m.folderOkCommand || c == m.backCommand)) {
            if (c == m.folderOkCommand) {
                folderOk();
            } else {
                m.newFolder = null;
                continueAfterNewFolder(m.newFolderContinuation);
            }
        } else if (c == m.returnToListCommand || c == m.returnToChooserCommand || c == m.returnToMoveCommand) {
            continueAfterNewFolder(c);
        } else if (d == m.renameBox && c == m.renameOkCommand) {
            renameOk();
        } else if (d == m.chooserList && d != null) {
            chooserCommand(c);
        } else if (d == m.moveList && d != null) {
            moveCommand(c);
        } else if (c == m.confirmDeleteCommand || c == m.confirmDeleteAllCommand) {
            deleteConfirmed();
        } else {
            m.targetEntry = null;
            m.showList();
        }
    }

    // ---------------------------------------------------------------- information

    void info(SuiteEntry suite) {
        if (suite.kind != SuiteEntry.SUITE) {
            return;
        }
        try {
            Form form = SuiteInfoForm.build(suite, null);
            form.addCommand(m.backCommand);
            m.showScreen(form);
        } catch (IOException e) {
            m.errorAlertFor(e, EntryLabels.shown(suite.name));
        }
    }

    // ---------------------------------------------------------------- deleting

    void delete(SuiteEntry e) {
        if (e.kind == SuiteEntry.FOLDER) {
            if (!e.removable) {
                m.errorAlert(I18nText.text(38));
                return;
            }
            m.targetEntry = e;
            confirmFolder(e, m.confirmDeleteCommand);
        } else if (e.kind == SuiteEntry.SUITE) {
            if (!e.removable) {
                m.errorAlert(I18nText.text(402));
                return;
            }
            m.targetEntry = e;
            confirmSuite(e);
        }
    }

    void deleteAll() {
        m.targetEntry = m.currentFolder;
        confirmFolder(m.currentFolder, m.confirmDeleteAllCommand);
    }

    private void confirmSuite(SuiteEntry suite) {
        String name = EntryLabels.shown(suite.name);
        try {
            StringBuffer text = new StringBuffer(I18nText.textArg(99, name)).append("\n\n");
            String confirm = new InstalledSuite(suite, null).getAttribute("MIDlet-Delete-Confirm");
            if (confirm != null) {
                text.append(confirm).append("\n\n");
            }
            if (suite.childCount > 1) {
                text.append(I18nText.text(100));
                for (SuiteEntry midlet = suite.firstChild; midlet != null; midlet = midlet.next) {
                    text.append("  ").append(EntryLabels.shown(midlet.name)).append('\n');
                }
                text.append('\n');
            }
            text.append(I18nText.text(101));
            showConfirmation(472, text.toString(), m.confirmDeleteCommand);
        } catch (Exception e) {
            m.errorAlertFor(e, name);
        }
    }

    private void confirmFolder(SuiteEntry folder, Command confirming) {
        String name = folder.name != null ? EntryLabels.shown(folder.name) : I18nText.text(92);
        try {
            String[] args = {name};
            StringBuffer text = new StringBuffer();
            if (hasChildFolder(folder)) {
                text.append(I18nText.textArgs(253, args));
            } else {
                text.append(I18nText.textArgs(confirming == m.confirmDeleteCommand ? 409 : 255, args));
            }
            text.append('\n');
            boolean protectedShown = false;
            for (SuiteEntry e = folder.firstChild; e != null; e = e.next) {
                if (e.kind == SuiteEntry.SUITE && !e.removable) {
                    if (!protectedShown) {
                        text.append(I18nText.text(621)).append('\n');
                        protectedShown = true;
                    }
                    text.append(EntryLabels.shown(e.name)).append('\n');
                }
            }
            text.append(I18nText.text(101)).append('\n');
            Vector suites = SuiteRegistry.listSuites(folder);
            for (int i = 0; i < suites.size(); i++) {
                SuiteEntry s = (SuiteEntry) suites.elementAt(i);
                if (s.removable && s.parent.modifiable) {
                    text.append('\n').append(EntryLabels.shown(s.name));
                    String confirm = new InstalledSuite(s, null).getAttribute("MIDlet-Delete-Confirm");
                    if (confirm != null) {
                        text.append('\n').append(confirm).append("\n\n");
                    }
                }
            }
            showConfirmation(263, text.toString(), confirming);
        } catch (Exception e) {
            m.errorAlertFor(e, name);
        }
    }

    private static boolean hasChildFolder(SuiteEntry folder) {
        for (SuiteEntry e = folder.firstChild; e != null; e = e.next) {
            if (e.kind == SuiteEntry.FOLDER) {
                return true;
            }
        }
        return false;
    }

    private void showConfirmation(int titleId, String text, Command confirming) {
        Alert alert = new Alert(I18nText.text(titleId), text, null, AlertType.CONFIRMATION);
        alert.setTimeout(Manager.ALERT_TIMEOUT);
        alert.addCommand(m.backCommand);
        alert.addCommand(confirming);
        m.showScreen(alert);
    }

    private void deleteConfirmed() {
        SuiteEntry t = m.targetEntry;
        m.targetEntry = null;
        if (t == null) {
            m.showList();
            return;
        }
        int index = indexOf(t);
        SuiteEntry before = index > 0 ? m.entries[index - 1] : null;
        RegistryUndo undo = new RegistryUndo();
        try {
            if (t.kind == SuiteEntry.FOLDER) {
                boolean empty = deleteContents(t, undo);
                if (t != m.currentFolder && t.parent != null && empty) {
                    undo.unlinked(t);
                }
            } else if (t.kind == SuiteEntry.SUITE) {
                removeSuite(t, undo);
            }
            SuiteRegistry.save(SuiteRegistry.root);
        } catch (IOException e) {
            undo.undo();
            m.refreshList(m.currentFolder);
            m.select(t);
            notSaved(e, null);
            return;
        }
        m.refreshList(m.currentFolder);
        if (before != null) {
            m.select(before);
        }
        m.showList();
    }

    private int indexOf(SuiteEntry e) {
        for (int i = 0; i < m.entryCount; i++) {
            if (m.entries[i] == e) {
                return i;
            }
        }
        return -1;
    }

    // True when the folder is empty afterwards; what its flags protect stays.
    private boolean deleteContents(SuiteEntry folder, RegistryUndo undo) throws IOException {
        if (!folder.modifiableContent) {
            return folder.firstChild == null;
        }
        boolean all = true;
        SuiteEntry e = folder.firstChild;
        while (e != null) {
            SuiteEntry next = e.next;
            if (e.kind == SuiteEntry.FOLDER && e.removable) {
                if (deleteContents(e, undo)) {
                    undo.unlinked(e);
                } else {
                    all = false;
                }
            } else if (e.kind == SuiteEntry.SUITE && e.removable) {
                removeSuite(e, undo);
            } else if (e.kind == SuiteEntry.FOLDER || e.kind == SuiteEntry.SUITE) {
                all = false;
            }
            e = next;
        }
        return all;
    }

    // The installer saves the registry before any file goes: a failed save
    // leaves the files, and the entry goes back where it was.
    private void removeSuite(SuiteEntry suite, RegistryUndo undo) throws IOException {
        undo.willUnlink(suite);
        m.installer.remove(suite.storageName);
        undo.saved();
    }

    // The error alert of a failed registry save, over returnTo (null: the list).
    private void notSaved(IOException e, Displayable returnTo) {
        System.err.println("registry not saved: " + e);
        m.alert(I18nText.textArg(NOT_SAVED_TEXT, e.getMessage() == null ? e.toString() : e.getMessage()), false, returnTo);
    }

    // ---------------------------------------------------------------- new folder

    // From the list: a folder first in the current folder. From a chooser:
    // in the root with nothing selected, else inside the selected folder,
    // after its first child.
    void newFolder(Displayable from) {
        if (from == m.mainList) {
            prompt(m.currentFolder, null, m.returnToListCommand);
            return;
        }
        List list = (List) from;
        int index = list.getSelectedIndex();
        Command continuation = from == m.moveList ? m.returnToMoveCommand : m.returnToChooserCommand;
        if (index < 0 || index >= m.folderChoices.size()) {
            prompt(SuiteRegistry.root, null, continuation);
        } else {
            SuiteEntry parent = (SuiteEntry) m.folderChoices.elementAt(index);
            prompt(parent, parent.firstChild, continuation);
        }
    }

    private void prompt(SuiteEntry parent, SuiteEntry after, Command continuation) {
        m.newFolderParent = parent;
        m.newFolderAfter = after;
        m.newFolderContinuation = continuation;
        m.newFolder = null;
        TextBox box = new TextBox(I18nText.text(261), I18nText.text(41), NAME_MAX, 0);
        UiAccess.proposeText(box);  // typing a name replaces it
        box.addCommand(m.backCommand);
        box.addCommand(m.folderOkCommand);
        m.folderNameBox = box;
        showForChooser(box);
    }

    private void folderOk() {
        TextBox box = m.folderNameBox;
        String name = box.getString().trim();
        if (!acceptable(name, 272, box) || nameTaken(m.newFolderParent, null, name, box)) {
            return;
        }
        SuiteEntry folder = new SuiteEntry();
        folder.kind = SuiteEntry.FOLDER;
        folder.name = name;
        SuiteRegistry.insertAfter(folder, m.newFolderParent, m.newFolderAfter);
        try {
            SuiteRegistry.save(SuiteRegistry.root);
        } catch (IOException e) {
            SuiteRegistry.unlink(folder);
            notSaved(e, box);
            return;
        }
        m.newFolder = folder;
        m.targetEntry = folder;
        continueAfterNewFolder(m.newFolderContinuation);
    }

    private void continueAfterNewFolder(Command continuation) {
        SuiteEntry made = m.newFolder;
        m.targetEntry = null;
        if (continuation == m.returnToChooserCommand) {
            if (made != null) {
                m.chooserList = chooserList(I18nText.text(124), null, made);
            }
            showForChooser(m.chooserList);
        } else if (continuation == m.returnToMoveCommand) {
            if (made != null) {
                showMoveTargets(m.chosenEntry, made);
            } else {
                m.showScreen(m.moveList);
            }
        } else {
            if (made != null) {
                m.refreshList(m.newFolderParent);
                m.select(made);
            }
            m.showList();
        }
    }

    // Shows why a typed name cannot be taken, over the prompt.
    private boolean acceptable(String name, int emptyText, Displayable box) {
        if (name.length() == 0) {
            m.alert(I18nText.text(emptyText), false, box);
            return false;
        }
        if (EntryLabels.hasControl(name)) {
            m.alert(I18nText.text(CONTROL_CHARACTERS_TEXT), false, box);
            return false;
        }
        return true;
    }

    // Whether a child of folder other than except is called name; says so
    // over returnTo (or the list).
    boolean nameTaken(SuiteEntry folder, SuiteEntry except, String name, Displayable returnTo) {
        if (name == null) {
            return false;
        }
        SuiteEntry parent = folder == null ? SuiteRegistry.root : folder;
        for (SuiteEntry e = parent.firstChild; e != null; e = e.next) {
            if (e != except && name.equals(e.name)) {
                m.alert(I18nText.textArg(273, name), false, returnTo != null ? returnTo : m.mainList);
                return true;
            }
        }
        return false;
    }

    // ---------------------------------------------------------------- rename

    void rename(SuiteEntry e) {
        if (e.kind == SuiteEntry.FOLDER && !e.modifiable) {
            m.errorAlert(I18nText.text(40));
            return;
        }
        String shown = EntryLabels.shown(e.name);
        TextBox box = new TextBox(I18nText.text(114), shown.length() > NAME_MAX ? shown.substring(0, NAME_MAX)
                : shown, NAME_MAX, 0);
        UiAccess.proposeText(box);  // typing a new name replaces it
        m.renameBox = box;
        m.targetEntry = e;
        box.addCommand(m.backCommand);
        box.addCommand(m.renameOkCommand);
        m.showScreen(box);
    }

    private void renameOk() {
        TextBox box = m.renameBox;
        SuiteEntry e = m.targetEntry;
        String name = box.getString().trim();
        if (e == null || !acceptable(name, 427, box) || nameTaken(e.parent, e, name, box)) {
            return;
        }
        String old = e.name;
        e.name = name;
        try {
            SuiteRegistry.save(SuiteRegistry.root);
        } catch (IOException failure) {
            e.name = old;
            System.err.println("registry not saved: " + failure);
            m.alert(I18nText.textArg(NOT_SAVED_TEXT, failure.getMessage()), false, box);
            return;
        }
        m.refreshList(m.currentFolder);
        m.select(e);
        m.renameBox = null;
        m.targetEntry = null;
        m.showList();
    }

    // ---------------------------------------------------------------- choosers

    // The folders under `under` (the whole tree for null) that may take
    // entries, as an implicit list; `selected` selected when listed.
    List chooserList(String title, SuiteEntry under, SuiteEntry selected) {
        Vector folders = SuiteRegistry.listFolders(under);
        for (int i = folders.size() - 1; i >= 0; i--) {
            if (!((SuiteEntry) folders.elementAt(i)).modifiableContent) {
                folders.removeElementAt(i);
            }
        }
        m.folderChoices = folders;
        List list = new List(title, List.IMPLICIT);
        for (int i = 0; i < folders.size(); i++) {
            SuiteEntry f = (SuiteEntry) folders.elementAt(i);
            int depth = depth(f);
            String name = EntryLabels.shown(f.name);
            if (depth == 0) {
                list.append(name, m.folderIcon());
            } else if (depth == 1) {
                list.append(EntryLabels.FOLDER_INDENT + name, m.folderIcon());
            } else {
                Image icon = depth == 2 ? m.folderIcon() : IconProviderRegistry.getIcon("_folder_8_2.png");
                list.append(EntryLabels.DEEP_FOLDER_INDENT + name, icon);
            }
        }
        list.addCommand(m.newFolderCommand);
        list.addCommand(m.chooseCommand);
        list.addCommand(m.backCommand);
        list.setCommandListener(m);
        int index = selected == null ? -1 : folders.indexOf(selected);
        if (index >= 0) {
            list.setSelectedIndex(index, true);
        }
        return list;
    }

    private static int depth(SuiteEntry e) {
        int depth = 0;
        for (SuiteEntry p = e.parent; p != null; p = p.parent) {
            depth++;
        }
        return depth;
    }

    // Blocks the install thread until the user chose a folder (null: none).
    SuiteEntry chooseFolder(SuiteEntry under) {
        synchronized (m) {
            m.chosenEntry = null;
            m.chooserList = chooserList(I18nText.text(124), under, null);
            m.screenBefore = m.display.getCurrent();
            showForChooser(m.chooserList);
            try {
                m.wait();
            } catch (InterruptedException e) {
                // answered as no folder
            }
            return m.chosenEntry;
        }
    }

    private void chooserCommand(Command c) {
        if (c == m.newFolderCommand) {
            newFolder(m.chooserList);
            return;
        }
        synchronized (m) {
            int index = m.chooserList.getSelectedIndex();
            boolean chosen = (c == m.chooseCommand || c == List.SELECT_COMMAND) && index >= 0;
            m.chosenEntry = chosen ? (SuiteEntry) m.folderChoices.elementAt(index) : null;
            m.notifyAll();
            if (installing()) {
                // The install job shows its own screen next.
                m.screenBefore = null;
            } else if (chosen && m.screenBefore != null) {
                m.showScreen(m.screenBefore);
                m.screenBefore = null;
            } else {
                m.showList();
            }
        }
    }

    // The install thread waits for a folder: the job keeps the screen.
    private boolean installing() {
        return m.job != null && m.job.choosingFolder;
    }

    // While installing, the chooser and its new-folder prompt are shown
    // without handing the screen back to the list (the busy flag stays).
    private void showForChooser(Displayable d) {
        if (installing()) {
            d.setCommandListener(m);
            m.show(d);
        } else {
            m.showScreen(d);
        }
    }

    // ---------------------------------------------------------------- moving

    void move(SuiteEntry e) {
        if (e.kind == SuiteEntry.FOLDER && !e.modifiable) {
            m.errorAlert(I18nText.text(39));
            return;
        }
        m.screenBefore = m.display.getCurrent();
        m.chosenEntry = e;
        showMoveTargets(e, null);
    }

    // The move list over the whole tree; a folder is offered neither itself
    // nor its parent.
    private void showMoveTargets(SuiteEntry e, SuiteEntry selected) {
        List list = chooserList(I18nText.text(124), null, null);
        if (e.kind == SuiteEntry.FOLDER) {
            dropChoice(list, e);
            dropChoice(list, e.parent);
            if (list.size() == 0) {
                list.removeCommand(m.chooseCommand);
            }
        }
        m.moveList = list;
        int index = selected == null ? 0 : m.folderChoices.indexOf(selected);
        if (list.size() > 0 && index >= 0) {
            list.setSelectedIndex(index, true);
        }
        m.showScreen(list);
    }

    private void dropChoice(List list, SuiteEntry folder) {
        int index = m.folderChoices.indexOf(folder);
        if (index >= 0) {
            m.folderChoices.removeElementAt(index);
            list.delete(index);
        }
    }

    private void moveCommand(Command c) {
        if (c == m.newFolderCommand) {
            newFolder(m.moveList);
            return;
        }
        int index = m.moveList.getSelectedIndex();
        SuiteEntry e = m.chosenEntry;
        if (!(c == m.chooseCommand || c == List.SELECT_COMMAND) || index < 0 || e == null) {
            m.showList();
            return;
        }
        SuiteEntry target = (SuiteEntry) m.folderChoices.elementAt(index);
        if (nameTaken(target, null, e.name, m.moveList)) {
            return;
        }
        RegistryUndo undo = new RegistryUndo();
        undo.willUnlink(e);
        String refused;
        try {
            refused = m.installer.moveEntry(e, target);
        } catch (IOException failure) {
            undo.undo();
            m.refreshList(m.currentFolder);
            m.select(e);
            notSaved(failure, null);
            return;
        }
        if (refused != null) {
            m.errorAlert(refused);
            return;
        }
        m.refreshList(target);
        m.select(e);
        m.showList();
    }

    // ---------------------------------------------------------------- progress

    Form progressForm(String title, String url, Item item) {
        Form form = AmsUtil.newForm(title);
        form.append(new ImageItem(null, IconProviderRegistry.getIcon("_dt_8.png"), 0x303, null));
        if (item != null) {
            item.setLayout(Item.LAYOUT_LEFT);
            form.append(item);
        }
        form.append(new Spacer(0, 2));
        AmsUtil.appendText(form, url.substring(url.lastIndexOf('/') + 1));
        form.addCommand(m.backCommand);
        return form;
    }
}
