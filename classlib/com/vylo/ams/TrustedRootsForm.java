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
import javax.microedition.lcdui.StringItem;

import com.vylo.security.RootEntry;
import com.vylo.security.RootStore;
import com.vylo.util.I18nText;

// The roots of the "trusted" domain that suite signatures may chain to,
// each switched on or off; the roots of the other domains are listed as
// text. A root switched off asks what suites already signed under it
// should be told: confirming stores false (the root reads as disabled),
// rejecting stores true (it still reads as trusted). Either way new
// signatures no longer chain to it. Nothing reaches "certs.dat" before Save.
final class TrustedRootsForm extends Form implements CommandListener, ItemStateListener {
    // "The certificate settings could not be saved: %1"
    static final int NOT_SAVED_TEXT = 920;

    final Manager manager;
    final ChoiceGroup rootChoice;
    final RootEntry[] roots;
    // Per root: shown switched on; the flag to store when switched off.
    final boolean[] ticked;
    final boolean[] storedFlag;
    int changedIndex;
    final RootStore rootStore;
    final Command saveCommand = I18nText.command(219, 1, Command.OK, 1);
    final Command cancelCommand = I18nText.command(222, 4, Command.CANCEL, 2);
    final Command confirmCommand = I18nText.command(231, 13, Command.OK, 1);
    final Command rejectCommand = I18nText.command(232, 14, Command.CANCEL, 2);

    TrustedRootsForm(Manager manager) {
        super(I18nText.text(318));
        this.manager = manager;
        rootStore = RootStore.forCodeSigning();
        changedIndex = -1;
        roots = rootStore.listRoots("trusted");
        rootChoice = new ChoiceGroup(I18nText.text(319), ChoiceGroup.MULTIPLE);
        ticked = new boolean[roots.length];
        storedFlag = new boolean[roots.length];
        for (int i = 0; i < roots.length; i++) {
            ticked[i] = rootStore.isNotDisabled(roots[i]);
            storedFlag[i] = rootStore.isEntryEnabled(roots[i]);
            rootChoice.append(rootStore.entryLabel(roots[i]), null);
            rootChoice.setSelectedIndex(i, ticked[i]);
        }
        append(rootChoice);
        append(new StringItem(I18nText.text(362), ""));
        RootEntry[] all = rootStore.listRoots(null);
        for (int i = 0; i < all.length; i++) {
            if (!"trusted".equals(rootStore.entryDomain(all[i]))) {
                append(new StringItem(null, rootStore.entryLabel(all[i]) + "\n"));
            }
        }
        addCommand(cancelCommand);
        setCommandListener(this);
        setItemStateListener(this);
    }

    void show() {
        Manager.log(ScreenLine.of(this, true));
        manager.display.setCurrent(this);
    }

    public void itemStateChanged(Item item) {
        if (item != rootChoice) {
            return;
        }
        addCommand(saveCommand);
        for (int i = 0; i < roots.length; i++) {
            boolean on = rootChoice.isSelected(i);
            if (on != ticked[i]) {
                ticked[i] = on;
                changedIndex = i;
                if (on) {
                    Alert info = new Alert(I18nText.text(50), I18nText.text(326), null, AlertType.INFO);
                    info.setTimeout(Manager.ALERT_TIMEOUT);
                    manager.showOver(info, this);
                } else {
                    Alert question = new Alert(I18nText.text(268), I18nText.text(327), null, AlertType.CONFIRMATION);
                    question.setTimeout(Manager.ALERT_TIMEOUT);
                    question.addCommand(confirmCommand);
                    question.addCommand(rejectCommand);
                    question.setCommandListener(this);
                    Manager.log(ScreenLine.of(question, false));
                    manager.display.setCurrent(question);
                }
                return;
            }
        }
    }

    public void commandAction(Command c, Displayable d) {
        if (c == confirmCommand || c == rejectCommand) {
            if (changedIndex >= 0) {
                storedFlag[changedIndex] = c == rejectCommand;
            }
            show();
        } else if (c == saveCommand) {
            save();
        } else if (c == cancelCommand) {
            manager.showList();
        }
    }

    // On a failed write the store's flags go back to what the file holds
    // and the form stays, with the user's choices, behind the error.
    private void save() {
        boolean[] hadNoFlag = new boolean[roots.length];
        boolean[] hadFlag = new boolean[roots.length];
        for (int i = 0; i < roots.length; i++) {
            hadNoFlag[i] = rootStore.isNotDisabled(roots[i]);
            hadFlag[i] = rootStore.isEntryEnabled(roots[i]);
            rootStore.setEntryFlag(roots[i], ticked[i], storedFlag[i]);
        }
        try {
            rootStore.saveFlags();
        } catch (IOException e) {
            for (int i = 0; i < roots.length; i++) {
                rootStore.setEntryFlag(roots[i], hadNoFlag[i], hadFlag[i]);
            }
            System.err.println("trusted roots not saved: " + e);
            manager.alert(I18nText.textArg(NOT_SAVED_TEXT, e.getMessage() == null ? e.toString() : e.getMessage()),
                    false, this);
            return;
        }
        manager.refreshList(manager.currentFolder);
        manager.showList();
    }
}
