package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.midp.lcdui.ListFocusListener;
import com.vylo.midp.lcdui.ListListener;
import com.vylo.vm.AppErrorListeners;

// A screen of choice elements kept in a choice model. Each change is told
// to the look-and-feel's list listener under the LCDUI lock; an IMPLICIT
// List carries a select command among its commands. The form natives read
// these fields: keep their order.
public class List extends Screen implements Choice {
    public static final Command SELECT_COMMAND = new Command("", Command.SCREEN, 0);

    private final ChoiceModel model;
    private Command selectCommand;
    private ListListener listListener;
    private ListFocusListener focusListener;

    public List(String title, int listType) {
        this(title, listType, new String[0], null);
    }

    public List(String title, int listType, String[] stringElements, Image[] imageElements) {
        super(title);
        if (listType != EXCLUSIVE && listType != MULTIPLE && listType != IMPLICIT) {
            throw new IllegalArgumentException();
        }
        if (stringElements == null) {
            throw new NullPointerException();
        }
        model = listType == MULTIPLE ? (ChoiceModel) new MultipleChoiceModel() : new ExclusiveChoiceModel(listType);
        model.appendAll(stringElements, imageElements);
        synchronized (Display.LCDUI_LOCK) {
            setSelectCommandImpl(SELECT_COMMAND);
        }
    }

    public void setSelectCommand(Command command) {
        synchronized (Display.LCDUI_LOCK) {
            setSelectCommandImpl(command);
        }
    }

    public int append(String stringPart, Image imagePart) {
        synchronized (Display.LCDUI_LOCK) {
            int index = model.append(stringPart, imagePart);
            if (listListener != null) {
                listListener.contentsChanged(this, stringPart, imagePart, index, 0);
            }
            return index;
        }
    }

    public void insert(int elementNum, String stringPart, Image imagePart) {
        synchronized (Display.LCDUI_LOCK) {
            model.insert(elementNum, stringPart, imagePart);
            if (listListener != null) {
                listListener.contentsChanged(this, stringPart, imagePart, elementNum, 0);
            }
        }
    }

    public void set(int elementNum, String stringPart, Image imagePart) {
        synchronized (Display.LCDUI_LOCK) {
            model.set(elementNum, stringPart, imagePart);
            if (listListener != null) {
                listListener.contentsChanged(this, stringPart, imagePart, elementNum, 1);
            }
        }
    }

    public void delete(int elementNum) {
        synchronized (Display.LCDUI_LOCK) {
            model.delete(elementNum);
            if (listListener != null) {
                listListener.contentsChanged(this, null, null, elementNum, 1);
            }
        }
    }

    public void deleteAll() {
        synchronized (Display.LCDUI_LOCK) {
            int count = model.size();
            model.deleteAll();
            if (listListener != null) {
                listListener.contentsChanged(this, null, null, 0, count);
            }
        }
    }

    public void setFitPolicy(int fitPolicy) {
        synchronized (Display.LCDUI_LOCK) {
            model.setFitPolicy(fitPolicy);
            if (listListener != null) {
                listListener.setFitPolicy(this, fitPolicy);
            }
        }
    }

    public int getFitPolicy() {
        synchronized (Display.LCDUI_LOCK) {
            return model.getFitPolicy();
        }
    }

    public void setFont(int elementNum, Font font) {
        synchronized (Display.LCDUI_LOCK) {
            model.setFont(elementNum, font);
            if (listListener != null) {
                listListener.setFont(this, elementNum, font);
            }
        }
    }

    public Font getFont(int elementNum) {
        synchronized (Display.LCDUI_LOCK) {
            Font f = model.getFont(elementNum);
            return f != null ? f : Display.currentLookAndFeel().getListFont(this);
        }
    }

    public Image getImage(int elementNum) {
        synchronized (Display.LCDUI_LOCK) {
            return model.getImage(elementNum);
        }
    }

    public int getSelectedFlags(boolean[] selectedArray_return) {
        synchronized (Display.LCDUI_LOCK) {
            return model.getSelectedFlags(selectedArray_return);
        }
    }

    public int getSelectedIndex() {
        synchronized (Display.LCDUI_LOCK) {
            return model.getSelectedIndex();
        }
    }

    public String getString(int elementNum) {
        synchronized (Display.LCDUI_LOCK) {
            return model.getString(elementNum);
        }
    }

    public boolean isSelected(int elementNum) {
        synchronized (Display.LCDUI_LOCK) {
            return model.isSelected(elementNum);
        }
    }

    public void setSelectedFlags(boolean[] selectedArray) {
        synchronized (Display.LCDUI_LOCK) {
            model.setSelectedFlags(selectedArray);
            if (listListener != null) {
                listListener.setSelectedFlags(this, selectedArray);
            }
        }
    }

    public void setSelectedIndex(int elementNum, boolean selected) {
        synchronized (Display.LCDUI_LOCK) {
            model.setSelectedIndex(elementNum, selected);
            if (listListener != null) {
                listListener.setSelectedIndex(this, elementNum, selected);
            }
        }
    }

    public int size() {
        synchronized (Display.LCDUI_LOCK) {
            return model.size();
        }
    }

    // The user's selection, from the look-and-feel: the peer already shows it.
    void setSelectedFlagsInternal(boolean[] flags) {
        synchronized (Display.LCDUI_LOCK) {
            model.setSelectedFlags(flags);
        }
    }

    // Count flags from index from, as the native list reports a range.
    void setSelectedFlagsInternal(boolean[] flags, int from, int count) {
        synchronized (Display.LCDUI_LOCK) {
            model.doSetSelectedFlags(flags, from, count);
        }
    }

    void setSelectedIndexInternal(int index, boolean selected) {
        synchronized (Display.LCDUI_LOCK) {
            model.setSelectedIndex(index, selected);
        }
    }

    void setListListener(ListListener l) {
        synchronized (Display.LCDUI_LOCK) {
            listListener = l;
        }
    }

    void setListFocusListener(ListFocusListener l) {
        synchronized (Display.LCDUI_LOCK) {
            focusListener = l;
        }
    }

    // From the look-and-feel on the display event thread.
    void fireFocusChanged(int index) {
        ListFocusListener l = focusListener;
        if (l == null) {
            return;
        }
        try {
            l.focusChanged(this, index);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, l, this);
        }
    }

    public void removeCommand(Command cmd) {
        synchronized (Display.LCDUI_LOCK) {
            if (cmd != null && cmd == selectCommand) {
                setSelectCommandImpl(null);
            }
            removeCommandImpl(cmd);
        }
    }

    // Selecting in an empty implicit list selects nothing.
    void fireCommandAction(Command c) {
        if (c == selectCommand && model.choiceType == IMPLICIT && size() == 0) {
            return;
        }
        super.fireCommandAction(c);
    }

    DisplayableListener getDisplayableListener() {
        return listListener;
    }

    // Only an IMPLICIT List has a select command; it sits among the
    // commands like any other.
    private void setSelectCommandImpl(Command c) {
        if (model.choiceType != IMPLICIT || c == selectCommand) {
            return;
        }
        removeCommandImpl(selectCommand);
        selectCommand = c;
        if (c != null) {
            addCommand(c);
        }
        if (listListener != null) {
            listListener.selectCommandChanged(this, c);
        }
    }
}
