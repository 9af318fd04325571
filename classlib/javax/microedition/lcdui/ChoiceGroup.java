package javax.microedition.lcdui;

import com.vylo.midp.lcdui.ChoiceGroupListener;
import com.vylo.midp.lcdui.ItemListener;

// A Form item of choice elements kept in a choice model. Each change is
// told to the owning Form's choice group listener under the LCDUI lock; the
// user's selection is reported to the Form's item state listener. The form
// natives read these fields: keep their order.
public class ChoiceGroup extends Item implements Choice {
    private final ChoiceModel model;

    public ChoiceGroup(String label, int choiceType) {
        this(label, choiceType, new String[0], null);
    }

    public ChoiceGroup(String label, int choiceType, String[] stringElements, Image[] imageElements) {
        super(label);
        if (choiceType != EXCLUSIVE && choiceType != MULTIPLE && choiceType != POPUP) {
            throw new IllegalArgumentException();
        }
        if (stringElements == null) {
            throw new NullPointerException();
        }
        model = choiceType == MULTIPLE ? (ChoiceModel) new MultipleChoiceModel()
                                       : new ExclusiveChoiceModel(choiceType);
        model.appendAll(stringElements, imageElements);
    }

    public int append(String stringPart, Image imagePart) {
        synchronized (Display.LCDUI_LOCK) {
            int index = model.append(stringPart, imagePart);
            ChoiceGroupListener peer = getChoiceGroupListener();
            if (peer != null) {
                peer.contentsChanged(this, stringPart, imagePart, index, 0);
            }
            return index;
        }
    }

    public void insert(int elementNum, String stringPart, Image imagePart) {
        synchronized (Display.LCDUI_LOCK) {
            model.insert(elementNum, stringPart, imagePart);
            ChoiceGroupListener peer = getChoiceGroupListener();
            if (peer != null) {
                peer.contentsChanged(this, stringPart, imagePart, elementNum, 0);
            }
        }
    }

    public void set(int elementNum, String stringPart, Image imagePart) {
        synchronized (Display.LCDUI_LOCK) {
            model.set(elementNum, stringPart, imagePart);
            ChoiceGroupListener peer = getChoiceGroupListener();
            if (peer != null) {
                peer.contentsChanged(this, stringPart, imagePart, elementNum, 1);
            }
        }
    }

    public void delete(int elementNum) {
        synchronized (Display.LCDUI_LOCK) {
            model.delete(elementNum);
            ChoiceGroupListener peer = getChoiceGroupListener();
            if (peer != null) {
                peer.contentsChanged(this, null, null, elementNum, 1);
            }
        }
    }

    public void deleteAll() {
        synchronized (Display.LCDUI_LOCK) {
            int count = model.size();
            model.deleteAll();
            ChoiceGroupListener peer = getChoiceGroupListener();
            if (peer != null) {
                peer.contentsChanged(this, null, null, 0, count);
            }
        }
    }

    public void setFitPolicy(int fitPolicy) {
        synchronized (Display.LCDUI_LOCK) {
            model.setFitPolicy(fitPolicy);
            ChoiceGroupListener peer = getChoiceGroupListener();
            if (peer != null) {
                peer.setFitPolicy(this, fitPolicy);
            }
        }
    }

    boolean isPopup() {
        return model.choiceType == POPUP;
    }

    public int getFitPolicy() {
        synchronized (Display.LCDUI_LOCK) {
            return model.getFitPolicy();
        }
    }

    public void setFont(int elementNum, Font font) {
        synchronized (Display.LCDUI_LOCK) {
            model.setFont(elementNum, font);
            ChoiceGroupListener peer = getChoiceGroupListener();
            if (peer != null) {
                peer.setFont(this, elementNum, font);
            }
        }
    }

    public Font getFont(int elementNum) {
        synchronized (Display.LCDUI_LOCK) {
            Font f = model.getFont(elementNum);
            return f != null ? f : Display.currentLookAndFeel().getChoiceGroupFont(this);
        }
    }

    public String getString(int elementNum) {
        synchronized (Display.LCDUI_LOCK) {
            return model.getString(elementNum);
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

    public boolean isSelected(int elementNum) {
        synchronized (Display.LCDUI_LOCK) {
            return model.isSelected(elementNum);
        }
    }

    public void setSelectedFlags(boolean[] selectedArray) {
        synchronized (Display.LCDUI_LOCK) {
            model.setSelectedFlags(selectedArray);
            ChoiceGroupListener peer = getChoiceGroupListener();
            if (peer != null) {
                peer.setSelectedFlags(this, selectedArray);
            }
        }
    }

    public void setSelectedIndex(int elementNum, boolean selected) {
        synchronized (Display.LCDUI_LOCK) {
            model.setSelectedIndex(elementNum, selected);
            ChoiceGroupListener peer = getChoiceGroupListener();
            if (peer != null) {
                peer.setSelectedIndex(this, elementNum, selected);
            }
        }
    }

    public int size() {
        synchronized (Display.LCDUI_LOCK) {
            return model.size();
        }
    }

    // The user's selection, from the look-and-feel: the peer already shows
    // it; the Form's item state listener hears of it.
    void setSelectedFlagsInternal(boolean[] flags) {
        synchronized (Display.LCDUI_LOCK) {
            model.setSelectedFlags(flags);
        }
        fireItemStateChanged();
    }

    void setSelectedFlagsInternal(boolean[] flags, int from, int count) {
        synchronized (Display.LCDUI_LOCK) {
            model.doSetSelectedFlags(flags, from, count);
        }
        fireItemStateChanged();
    }

    void setSelectedIndexInternal(int index, boolean selected) {
        synchronized (Display.LCDUI_LOCK) {
            model.setSelectedIndex(index, selected);
        }
        fireItemStateChanged();
    }

    ChoiceGroupListener getChoiceGroupListener() {
        Screen owner = getParent();
        return owner instanceof Form ? ((Form) owner).getChoiceGroupListener() : null;
    }

    ItemListener getItemListener() {
        return getChoiceGroupListener();
    }
}
