package com.vylo.ams;

import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.StringItem;

import com.vylo.security.PermissionSet;
import com.vylo.util.I18nText;

// A permission question of a running MIDlet: the question with yes and no,
// then the answers of the chosen side. The task manager owns the screen and
// forwards the form's commands here; the asking thread waits for the answer.
public class PermissionPrompt implements CommandListener, ItemStateListener {
    // The answer choices in list order: yes always, yes for this session,
    // yes this time (the yes side), then no this time, no for this session
    // and no. Each is offered when its option bit is in the state.
    private static final int[] CHOICE_BITS = {0x0100, 0x0040, 0x0010, 0x0008, 0x0020, 0x0080};
    private static final byte[] CHOICE_MODES = {5, 4, 3, 2, 1, 0};
    private static final int[] CHOICE_TEXTS = {132, 133, 135, 136, 134, 137};

    private final byte[] choiceModes = new byte[6];  // the mode of each choice shown, by position
    private ChoiceGroup answerList;
    private byte answer = -1;
    private final StringItem question;
    // Kept for the task manager when the prompt asks about a push launch.
    public Object pushEvent;
    public Object registryEntry;
    private final PermissionSet permissionSet;
    private final int group;
    private int selectedPosition;
    private Display display;
    private Displayable currentScreen;
    private Form form;
    private boolean done;
    private final int state;
    private Command okCommand;
    private final Command yesCommand;
    private final Command noCommand;
    private final Command backCommand;

    public PermissionPrompt(int state, String text, PermissionSet set, int group) {
        this.state = state;
        question = new StringItem("", text);
        permissionSet = set;
        this.group = group;
        yesCommand = new Command(I18nText.text(13), Command.OK, 1);
        noCommand = new Command(I18nText.text(14), Command.CANCEL, 1);
        backCommand = new Command(I18nText.text(5), Command.CANCEL, 1);
    }

    // The first call makes the form and asks the question; a later one
    // shows again what was shown last.
    public void createForm(Display display, Command ok, CommandListener listener) {
        if (form != null) {
            show(currentScreen);
            return;
        }
        okCommand = ok;
        this.display = display;
        form = new Form(I18nText.text(147));
        form.setCommandListener(listener);
        form.setItemStateListener(this);
        showItem(question, yesCommand, noCommand);
    }

    private void showItem(Item item, Command a, Command b) {
        form.deleteAll();
        if (okCommand != null) {
            form.removeCommand(okCommand);
        }
        form.removeCommand(backCommand);
        form.removeCommand(yesCommand);
        form.removeCommand(noCommand);
        form.append(item);
        form.addCommand(a);
        if (b != null) {
            form.addCommand(b);
        }
        show(form);
    }

    private void show(Displayable d) {
        currentScreen = d;
        display.setCurrent(d);
    }

    // The choices of the range [first, last] the state offers, in a new
    // exclusive list selecting the state's mode; a single one is the answer
    // at once. The number of choices.
    int buildChoices(String label, int first, int last) {
        ChoiceGroup list = new ChoiceGroup(label, Choice.EXCLUSIVE);
        int count = 0;
        int selected = 0;
        for (int i = first; i <= last; i++) {
            if ((state & CHOICE_BITS[i]) != 0) {
                list.append(I18nText.text(CHOICE_TEXTS[i]), null);
                if (CHOICE_MODES[i] == (state & PermissionSet.MODE_MASK)) {
                    selected = count;
                }
                choiceModes[count++] = CHOICE_MODES[i];
            }
        }
        if (count == 0) {
            return 0;  // nothing to offer on this side: the question stays
        }
        list.setSelectedIndex(selected, true);
        selectedPosition = selected;
        if (count == 1) {
            setAnswer(choiceModes[0]);
            return 1;
        }
        answerList = list;
        showItem(list, okCommand, backCommand);
        return count;
    }

    public void commandAction(Command c, Displayable d) {
        if (c == yesCommand) {
            buildChoices(PermissionSet.groupLabel(group), 0, 2);
        } else if (c == noCommand) {
            buildChoices(PermissionSet.groupLabel(group), 3, 5);
        } else if (c == backCommand) {
            showItem(question, yesCommand, noCommand);
        } else if (c == okCommand && answerList != null) {
            selectedPosition = answerList.getSelectedIndex();
            setAnswer(choiceModes[selectedPosition]);
        }
    }

    public void itemStateChanged(Item item) {
        if (item != answerList) {
            return;
        }
        selectedPosition = answerList.getSelectedIndex();
        // The built-in rules never let a prompt's answer conflict; the check
        // stays for rules that would.
        permissionSet.checkExclusiveForPrompt(group, choiceModes[selectedPosition], new StringBuffer());
    }

    private synchronized void setAnswer(int mode) {
        answer = (byte) mode;
        done = true;
    }

    PermissionSet permissionSet() {
        return permissionSet;
    }

    public synchronized boolean isDone() {
        return done;
    }

    // The mode chosen, handed to the waiting thread; yes is the task
    // manager's view of the command (0 for its Cancel), which the chosen
    // choice already says.
    public synchronized int commit(int yes) {
        answer = choiceModes[selectedPosition];
        notifyAll();
        return answer;
    }

    // Counts as no for this session.
    public synchronized void cancel() {
        answer = 1;
        notifyAll();
    }

    public synchronized int waitForAnswer() {
        while (answer == -1) {
            try {
                wait();
            } catch (InterruptedException e) {
                // the answer is still awaited
            }
        }
        return answer;
    }
}
