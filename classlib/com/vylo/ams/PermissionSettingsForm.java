package com.vylo.ams;

import java.io.IOException;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;

import com.vylo.security.PermissionSet;
import com.vylo.security.PermissionTables;
import com.vylo.util.I18nText;

// The interaction mode of each function group of one suite: a popup per
// group the user may change, offering the answers the domain's policy
// allows, and a line for a group that is fixed or has one answer only.
// Nothing is stored before Save; Back leaves the entry as it was.
final class PermissionSettingsForm extends AppSettingsScreen implements CommandListener, ItemStateListener {
    // Answers a group's state may allow.
    private static final int BLANKET = 0x100;
    private static final int NO = 0x80;
    private static final int ASKING = 0x40 | 0x20 | 0x10 | 0x08;
    private static final int MODE_BITS = 7;
    private static final int MODE_YES_ALWAYS = 5;
    // The element texts: no, ask, yes always.
    private static final int NO_TEXT = 158;
    private static final int ASK_TEXT = 159;
    private static final int BLANKET_TEXT = 160;
    // Categories run 0..5; a group's category is the kind of question it
    // is asked with, and the heading names that kind.
    private static final int CATEGORY_COUNT = 6;
    // "The change could not be saved: %1"
    static final int NOT_SAVED_TEXT = ManagerScreens.NOT_SAVED_TEXT;

    // [0] the category switch; [g + 1] the popup of group g, or null for a line.
    ChoiceGroup[] choices;
    char[] groupModes;
    PermissionSet permissionSet;
    // Per group, the element last accepted in its popup.
    int[] selected;
    StringBuffer messages = new StringBuffer();
    // -1: the suite in AppSettingsScreen.suite.
    int origin;
    Form form;
    Command openedWith;
    boolean changed;
    boolean showCategories;

    PermissionSettingsForm(int origin, Command openedWith) {
        this.origin = origin;
        this.openedWith = openedWith;
        permissionSet = new PermissionSet(suite.domain, suite.permissions, suite.groupPermissions);
        groupModes = permissionSet.getGroupChars().toCharArray();
        int groups = PermissionSet.groupCount();
        choices = new ChoiceGroup[groups + 1];
        selected = new int[groups];
    }

    // Builds the form anew (the switch changes its layout) and shows it.
    void show() {
        build();
        Manager.log(ScreenLine.of(form, true));
        manager.display.setCurrent(form);
    }

    private void build() {
        form = AmsUtil.newForm(I18nText.text(24));
        ChoiceGroup categorySwitch = new ChoiceGroup(null, ChoiceGroup.MULTIPLE);
        categorySwitch.append(I18nText.textArg(148, EntryLabels.shown(suite.name)), null);
        categorySwitch.setSelectedIndex(0, showCategories);
        choices[0] = categorySwitch;
        form.append(categorySwitch);
        int[] kinds = PermissionTables.groupKinds;
        for (int category = 0; category < CATEGORY_COUNT; category++) {
            boolean headed = false;
            for (int g = 0; g < kinds.length; g++) {
                if (kinds[g] != category) {
                    continue;
                }
                if (showCategories && !headed) {
                    form.append(PermissionSet.kindLabel(category));
                    headed = true;
                }
                appendGroup(g);
            }
        }
        if (changed) {
            form.addCommand(saveCommand);
        }
        addCommands(openedWith, form);
        form.setItemStateListener(this);
        form.setCommandListener(this);
    }

    // A popup when the user has a choice; otherwise a line saying how the
    // group stands. A group whose state allows no answer at all reads as
    // never allowed, which is how it is decided.
    private void appendGroup(int g) {
        choices[g + 1] = null;
        String label = PermissionSet.groupLabel(g);
        char mode = groupModes[g];
        if (mode == 'X' || mode == 'M') {
            form.append(line(label, mode == 'X' ? NO_TEXT : BLANKET_TEXT));
            return;
        }
        int state = permissionSet.getGroupState(g);
        ChoiceGroup choice = new ChoiceGroup(label, ChoiceGroup.POPUP);
        if ((state & BLANKET) != 0) {
            choice.append(I18nText.text(BLANKET_TEXT), null);
        }
        boolean asking = (state & ASKING) != 0;
        if (asking) {
            choice.append(I18nText.text(ASK_TEXT), null);
        }
        if ((state & NO) != 0) {
            choice.append(I18nText.text(NO_TEXT), null);
        }
        if (choice.size() < 2 && !asking) {
            form.append(choice.size() == 0 ? line(label, NO_TEXT) : label + " - " + choice.getString(0) + "\n");
            return;
        }
        int index = indexOf(choice, I18nText.text(mode == 'A' ? BLANKET_TEXT : mode == 'N' ? NO_TEXT : ASK_TEXT));
        if (index < 0) {
            // A default answer with nothing to ask: the policy's own mode.
            int fallback = (state & MODE_BITS) == MODE_YES_ALWAYS ? BLANKET_TEXT : NO_TEXT;
            index = Math.max(0, indexOf(choice, I18nText.text(fallback)));
        }
        choice.setSelectedIndex(index, true);
        selected[g] = index;
        choices[g + 1] = choice;
        form.append(choice);
    }

    private static String line(String label, int textId) {
        return label + " - " + I18nText.text(textId) + "\n";
    }

    private static int indexOf(ChoiceGroup choice, String text) {
        for (int i = 0; i < choice.size(); i++) {
            if (choice.getString(i).equals(text)) {
                return i;
            }
        }
        return -1;
    }

    public void itemStateChanged(Item item) {
        if (item == choices[0]) {
            showCategories = choices[0].isSelected(0);
            show();
            return;
        }
        for (int g = 0; g < selected.length; g++) {
            if (item == choices[g + 1]) {
                groupChanged(g, choices[g + 1]);
                return;
            }
        }
    }

    // The exclusion rules may accept the new answer, accept it with a
    // warning, or refuse it: then the popup goes back to the last answer.
    private void groupChanged(int g, ChoiceGroup choice) {
        if (!changed) {
            changed = true;
            form.addCommand(saveCommand);
        }
        int index = choice.getSelectedIndex();
        String text = choice.getString(index);
        char mode = text.equals(I18nText.text(NO_TEXT)) ? 'N' : text.equals(I18nText.text(BLANKET_TEXT)) ? 'A' : 'D';
        messages.setLength(0);
        long conflict = permissionSet.checkExclusiveBlanket(g, mode, groupModes, messages);
        if ((conflict & PermissionTables.REFUSED) != 0) {
            choice.setSelectedIndex(selected[g], true);
            alert(49, AlertType.ERROR);
            return;
        }
        selected[g] = index;
        groupModes[g] = mode;
        if ((conflict & PermissionTables.WARNED) != 0) {
            alert(48, AlertType.WARNING);
        }
    }

    private void alert(int titleId, AlertType type) {
        Alert alert = new Alert(I18nText.text(titleId), messages.toString(), null, type);
        alert.setTimeout(Manager.ALERT_TIMEOUT);
        manager.showOver(alert, form);
    }

    public void commandAction(Command c, Displayable d) {
        if (open(c)) {
            return;
        }
        if (apply(c)) {
            manager.showList();
        }
    }

    // Save stores the changed groups' modes in the suite's entry and the
    // registry. False when the registry could not be saved: the entry then
    // keeps its old strings and an error alert is shown.
    boolean apply(Command c) {
        if (c != saveCommand) {
            return true;
        }
        char[] stored = permissionSet.getGroupChars().toCharArray();
        boolean any = false;
        for (int g = 0; g < groupModes.length; g++) {
            if (groupModes[g] != stored[g]) {
                permissionSet.setGroupChar(g, groupModes[g]);
                any = true;
            }
        }
        if (!any || origin != -1) {
            return true;
        }
        String oldGroups = suite.groupPermissions;
        String oldPermissions = suite.permissions;
        suite.groupPermissions = permissionSet.getGroupChars();
        suite.permissions = permissionSet.getPermissionChars();
        try {
            SuiteRegistry.save(suite);
        } catch (IOException e) {
            suite.groupPermissions = oldGroups;
            suite.permissions = oldPermissions;
            System.err.println("registry not saved: " + e);
            manager.errorAlert(I18nText.textArg(NOT_SAVED_TEXT, e.getMessage() == null ? e.toString() : e.getMessage()));
            return false;
        }
        return true;
    }
}
