package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.UiAccess;

import com.vylo.util.ObjectList;

// A List whose elements each carry their own commands: the focused
// element's commands join the List's commands and leave again when the
// focus moves on. The element commands run parallel to the elements, a
// null entry for an element without commands.
public class ItemCommandsList extends List implements ListFocusListener {
    private Command[] currentCommands;
    private final ObjectList elementCommands;

    public ItemCommandsList(String title, int type) {
        super(title, type);
        elementCommands = new ObjectList(10, 0);
        UiAccess.setListFocusListener(this, this);
    }

    public ItemCommandsList(String title, int type, String[] strings, Image[] images) {
        super(title, type, strings, images);
        int count = size();
        elementCommands = new ObjectList(count, 0);
        for (int i = 0; i < count; i++) {
            elementCommands.addElement(null);
        }
        UiAccess.setListFocusListener(this, this);
    }

    public int append(String string, Image image, Command[] commands) {
        synchronized (UiAccess.getLCDUILock()) {
            int index = super.append(string, image);
            elementCommands.addElement(commands);
            return index;
        }
    }

    public void insert(int index, String string, Image image, Command[] commands) {
        synchronized (UiAccess.getLCDUILock()) {
            super.insert(index, string, image);
            elementCommands.insertElementAt(commands, index);
        }
    }

    // On the display event thread. The removal does not know who added a
    // command: one the List has of its own leaves with the set.
    public void focusChanged(List l, int index) {
        synchronized (UiAccess.getLCDUILock()) {
            Command[] next = index == -1 ? null : (Command[]) elementCommands.elementAt(index);
            if (next == currentCommands) {
                return;
            }
            boolean changed = false;
            if (currentCommands != null) {
                changed = UiAccess.removeCommands(this, currentCommands);
            }
            if (next != null) {
                changed |= UiAccess.addCommands(this, next);
            }
            currentCommands = next;
            if (changed) {
                UiAccess.notifyCommandsChanged(this);
            }
        }
    }

    public int append(String string, Image image) {
        return append(string, image, null);
    }

    public void insert(int index, String string, Image image) {
        insert(index, string, image, null);
    }

    public void delete(int index) {
        synchronized (UiAccess.getLCDUILock()) {
            super.delete(index);
            elementCommands.removeElementAt(index);
        }
    }

    public void deleteAll() {
        synchronized (UiAccess.getLCDUILock()) {
            super.deleteAll();
            elementCommands.removeAllElements();
        }
    }
}
