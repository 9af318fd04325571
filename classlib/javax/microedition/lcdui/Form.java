package javax.microedition.lcdui;

import com.vylo.midp.lcdui.ChoiceGroupListener;
import com.vylo.midp.lcdui.CustomItemListener;
import com.vylo.midp.lcdui.DateFieldListener;
import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.midp.lcdui.FormListener;
import com.vylo.midp.lcdui.GaugeListener;
import com.vylo.midp.lcdui.ImageItemListener;
import com.vylo.midp.lcdui.ItemListener;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.midp.lcdui.SpacerListener;
import com.vylo.midp.lcdui.StringItemListener;
import com.vylo.midp.lcdui.TextFieldListener;
import com.vylo.util.ObjectList;
import com.vylo.vm.AppErrorListeners;

// The screen of items. It owns the items it holds, tells its peer of every
// change of the list (before and after it), gives each item the alignment
// of its neighbours unless the item chose one, keeps the look-and-feel's
// listener of each item kind, and delivers item state changes on the
// display event thread. The form natives read these fields: keep their order.
public class Form extends Screen {
    private final ObjectList items;
    private ItemStateListener itemStateListener;
    private FormListener formListener;
    private ChoiceGroupListener choiceGroupListener;
    private DateFieldListener dateFieldListener;
    private GaugeListener gaugeListener;
    private ImageItemListener imageItemListener;
    private StringItemListener stringItemListener;
    private TextFieldListener textFieldListener;
    private SpacerListener spacerListener;
    private CustomItemListener customItemListener;

    public Form(String title) {
        super(title);
        items = new ObjectList(10, 0);
    }

    public Form(String title, Item[] items) {
        this(title);
        if (items != null) {
            for (int i = 0; i < items.length; i++) {
                append(items[i]);
            }
        }
    }

    public int append(Image img) {
        if (img == null) {
            throw new NullPointerException();
        }
        return append(new ImageItem(null, img, Item.LAYOUT_DEFAULT, null));
    }

    public int append(String str) {
        if (str == null) {
            throw new NullPointerException();
        }
        return append(new StringItem(null, str, Item.PLAIN));
    }

    public int append(Item item) {
        synchronized (Display.LCDUI_LOCK) {
            if (item == null) {
                throw new NullPointerException();
            }
            item.checkSetParent(this);
            int index = items.size();
            tellRemoved(item, index, 0);
            item.setParent(this);
            items.addElement(item);
            tellInserted(item, index, 0);
            placeItem(item, index, item.getCurrentLayout(), false);
            return index;
        }
    }

    public void insert(int index, Item item) {
        synchronized (Display.LCDUI_LOCK) {
            if (index < 0 || index > items.size()) {
                throw new IndexOutOfBoundsException();
            }
            if (item == null) {
                throw new NullPointerException();
            }
            item.checkSetParent(this);
            tellRemoved(item, index, 0);
            item.setParent(this);
            items.insertElementAt(item, index);
            tellInserted(item, index, 0);
            placeItem(item, index, item.getCurrentLayout(), item.hasExplicitAlignment());
        }
    }

    public void set(int index, Item item) {
        synchronized (Display.LCDUI_LOCK) {
            Item old = (Item) items.elementAt(index);
            if (item == null) {
                throw new NullPointerException();
            }
            item.checkSetParent(this);
            tellRemoved(item, index, 1);
            item.setParent(this);
            old.setParent(null);
            items.setElementAt(item, index);
            tellInserted(item, index, 1);
            placeItem(item, index, item.getCurrentLayout(), old.hasExplicitAlignment() || item.hasExplicitAlignment());
        }
    }

    public void delete(int index) {
        synchronized (Display.LCDUI_LOCK) {
            Item item = (Item) items.elementAt(index);
            tellRemoved(null, index, 1);
            item.setParent(null);
            items.removeElementAt(index);
            tellInserted(null, index, 1);
            if (item.hasExplicitAlignment() && index < items.size()) {
                // The item now in its place, and those after it, take the
                // alignment before it again.
                Item next = (Item) items.elementAt(index);
                placeItem(next, index, next.getCurrentLayout(), true);
            }
        }
    }

    public void deleteAll() {
        synchronized (Display.LCDUI_LOCK) {
            int n = items.size();
            if (n == 0) {
                return;
            }
            tellRemoved(null, 0, n);
            for (int i = 0; i < n; i++) {
                ((Item) items.elementAt(i)).setParent(null);
            }
            items.removeAllElements();
            tellInserted(null, 0, n);
        }
    }

    public Item get(int index) {
        synchronized (Display.LCDUI_LOCK) {
            return (Item) items.elementAt(index);
        }
    }

    public int size() {
        return items.size();
    }

    // By identity, without the lock.
    int indexOf(Item item) {
        return items.indexOfIdentity(item, 0);
    }

    public void setItemStateListener(ItemStateListener l) {
        synchronized (Display.LCDUI_LOCK) {
            itemStateListener = l;
            if (formListener != null) {
                formListener.setItemStateListener(this, l);
            }
        }
    }

    // The application's listener runs later on the display event thread,
    // after every pending repaint.
    void scheduleItemStateChanged(Item item) {
        Display d = Display.current();
        if (d != null) {
            d.callSerially(new FormItemStateAdapter(this, item));
        }
    }

    void fireItemStateChangedFromRunnable(Item item) {
        ItemStateListener l = itemStateListener;
        if (l == null) {
            return;
        }
        try {
            l.itemStateChanged(item);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, l, this);
        }
    }

    // ---------------------------------------------------------------- the look-and-feel's listeners

    void setFormListener(FormListener l) {
        synchronized (Display.LCDUI_LOCK) {
            formListener = l;
        }
    }

    DisplayableListener getDisplayableListener() {
        return formListener;
    }

    ChoiceGroupListener getChoiceGroupListener() {
        return choiceGroupListener;
    }

    void setChoiceGroupListener(ChoiceGroupListener l) {
        synchronized (Display.LCDUI_LOCK) {
            choiceGroupListener = l;
        }
    }

    DateFieldListener getDateFieldListener() {
        return dateFieldListener;
    }

    void setDateFieldListener(DateFieldListener l) {
        synchronized (Display.LCDUI_LOCK) {
            dateFieldListener = l;
        }
    }

    GaugeListener getGaugeListener() {
        return gaugeListener;
    }

    void setGaugeListener(GaugeListener l) {
        synchronized (Display.LCDUI_LOCK) {
            gaugeListener = l;
        }
    }

    ImageItemListener getImageItemListener() {
        return imageItemListener;
    }

    void setImageItemListener(ImageItemListener l) {
        synchronized (Display.LCDUI_LOCK) {
            imageItemListener = l;
        }
    }

    StringItemListener getStringItemListener() {
        return stringItemListener;
    }

    void setStringItemListener(StringItemListener l) {
        synchronized (Display.LCDUI_LOCK) {
            stringItemListener = l;
        }
    }

    TextFieldListener getTextFieldListener() {
        return textFieldListener;
    }

    void setTextFieldListener(TextFieldListener l) {
        synchronized (Display.LCDUI_LOCK) {
            textFieldListener = l;
        }
    }

    SpacerListener getSpacerListener() {
        return spacerListener;
    }

    void setSpacerListener(SpacerListener l) {
        synchronized (Display.LCDUI_LOCK) {
            spacerListener = l;
        }
    }

    CustomItemListener getCustomItemListener() {
        return customItemListener;
    }

    void setCustomItemListener(CustomItemListener l) {
        synchronized (Display.LCDUI_LOCK) {
            customItemListener = l;
        }
    }

    // ---------------------------------------------------------------- alignment

    // From Item.setLayout of an owned item, under the LCDUI lock.
    void updateItemAlignments(Item item, int oldCurrentLayout, boolean passOn) {
        int index = indexOf(item);
        if (index >= 0) {
            placeItem(item, index, oldCurrentLayout, passOn);
        }
    }

    // The item takes its own alignment, else that of the item before it
    // (the look-and-feel's default for the first); when passing on, the
    // following items without their own take it too, up to the first one
    // that already has it.
    private void placeItem(Item item, int index, int oldCurrentLayout, boolean passOn) {
        int alignment;
        if (item.hasExplicitAlignment()) {
            alignment = item.getExplicitAlignment();
        } else if (index > 0) {
            alignment = ((Item) items.elementAt(index - 1)).getDerivedAlignment();
        } else {
            alignment = NativeLookAndFeel.getDefaultAlignment();
        }
        item.setDerivedAlignment(alignment);
        if (item.getCurrentLayout() != oldCurrentLayout) {
            tellLayout(item);
        }
        if (!passOn) {
            return;
        }
        int n = items.size();
        for (int i = index + 1; i < n; i++) {
            Item next = (Item) items.elementAt(i);
            if (next.hasExplicitAlignment() || next.getDerivedAlignment() == alignment) {
                break;
            }
            next.setDerivedAlignment(alignment);
            tellLayout(next);
        }
    }

    private static void tellLayout(Item item) {
        ItemListener peer = item.getItemListener();
        if (peer != null) {
            peer.layoutChanged(item, item.getCurrentLayout());
        }
    }

    private void tellRemoved(Item newItem, int index, int removeCount) {
        if (formListener != null) {
            formListener.itemRemoved(this, newItem, index, removeCount);
        }
    }

    private void tellInserted(Item newItem, int index, int removeCount) {
        if (formListener != null) {
            formListener.itemInserted(this, newItem, index, removeCount);
        }
    }

    // ---------------------------------------------------------------- shown

    // Custom items with a native item hear when the Form comes and goes.
    void setShown(Display d, Item focus) {
        super.setShown(d, focus);
        int n = items.size();
        for (int i = 0; i < n; i++) {
            Object o = items.elementAt(i);
            if (o instanceof CustomItem && NativeLookAndFeel.hasPeer(this, (Item) o)) {
                if (d == null) {
                    ((CustomItem) o).fireHideNotify();
                } else {
                    ((CustomItem) o).fireShowNotify();
                }
            }
        }
    }
}
