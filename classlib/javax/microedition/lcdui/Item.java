package javax.microedition.lcdui;

import com.vylo.midp.lcdui.ItemListener;
import com.vylo.util.ObjectList;
import com.vylo.vm.AppErrorListeners;

// The base of the components a Form holds: label, layout, the preferred
// size the application locked, the item's commands, the owning Form and
// the look-and-feel's data. Mutators take the LCDUI lock and tell the
// item's peer listener, which each kind fetches from its owner. The form
// natives read these fields: keep their order.
public abstract class Item {
    public static final int LAYOUT_DEFAULT = 0;
    public static final int LAYOUT_LEFT = 1;
    public static final int LAYOUT_RIGHT = 2;
    public static final int LAYOUT_CENTER = 3;
    public static final int LAYOUT_TOP = 0x10;
    public static final int LAYOUT_BOTTOM = 0x20;
    public static final int LAYOUT_VCENTER = 0x30;
    public static final int LAYOUT_NEWLINE_BEFORE = 0x100;
    public static final int LAYOUT_NEWLINE_AFTER = 0x200;
    public static final int LAYOUT_SHRINK = 0x400;
    public static final int LAYOUT_EXPAND = 0x800;
    public static final int LAYOUT_VSHRINK = 0x1000;
    public static final int LAYOUT_VEXPAND = 0x2000;
    public static final int LAYOUT_2 = 0x4000;
    public static final int PLAIN = 0;
    public static final int HYPERLINK = 1;
    public static final int BUTTON = 2;

    // Every bit setLayout accepts.
    static final int LAYOUT_MASK = 0x7F33;

    private final ObjectList commands;
    private Command defaultCommand;
    private ItemCommandListener itemCommandListener;
    private String label;
    private int layout;
    private int derivedAlignment;
    private int preferredWidth;
    private int preferredHeight;
    private Screen owner;
    private Object data;

    Item() {
        this(null);
    }

    Item(String label) {
        commands = new ObjectList(10, 0);
        preferredWidth = -1;
        preferredHeight = -1;
        this.label = label;
    }

    public void setLabel(String label) {
        synchronized (Display.LCDUI_LOCK) {
            this.label = label;
            ItemListener peer = getItemListener();
            if (peer != null) {
                peer.setLabel(this, label);
            }
        }
    }

    public String getLabel() {
        return label;
    }

    public int getLayout() {
        return layout;
    }

    public void setLayout(int newLayout) {
        if ((newLayout & ~LAYOUT_MASK) != 0) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUI_LOCK) {
            if (newLayout == layout) {
                return;
            }
            int oldCurrent = getCurrentLayout();
            boolean hadExplicit = hasExplicitAlignment();
            layout = newLayout;
            boolean hasExplicit = hasExplicitAlignment();
            if (owner == null) {
                derivedAlignment = 0;
            } else {
                ((Form) owner).updateItemAlignments(this, oldCurrent, hadExplicit || hasExplicit);
            }
        }
    }

    // The layout with the alignment the owning Form gave the item.
    int getCurrentLayout() {
        return layout | derivedAlignment;
    }

    boolean hasExplicitAlignment() {
        return (layout & 3) != 0;
    }

    int getExplicitAlignment() {
        return layout & 3;
    }

    int getDerivedAlignment() {
        return derivedAlignment;
    }

    // By the owning Form, under the LCDUI lock.
    void setDerivedAlignment(int alignment) {
        derivedAlignment = alignment;
    }

    public void setPreferredSize(int width, int height) {
        if (width < -1 || height < -1) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUI_LOCK) {
            if (isInsideAlert()) {
                throw new IllegalStateException();
            }
            setPreferredSizeImpl(width, height);
        }
    }

    void setPreferredSizeImpl(int width, int height) {
        preferredWidth = width;
        preferredHeight = height;
        ItemListener peer = getItemListener();
        if (peer != null) {
            peer.setPreferredSize(this, width, height);
        }
    }

    public int getPreferredWidth() {
        synchronized (Display.LCDUI_LOCK) {
            if (preferredWidth == -1) {
                return Display.currentNativeUi().getItemPreferredWidth(this);
            }
            return Math.max(preferredWidth, Display.currentNativeUi().getItemWidth(this));
        }
    }

    public int getPreferredHeight() {
        synchronized (Display.LCDUI_LOCK) {
            if (preferredHeight == -1) {
                return Display.currentNativeUi().getItemPreferredHeight(this);
            }
            return Math.max(preferredHeight, Display.currentNativeUi().getItemHeight(this));
        }
    }

    // The locked values, -1 when unlocked.
    int getPreferredWidthValue() {
        return preferredWidth;
    }

    int getPreferredHeightValue() {
        return preferredHeight;
    }

    public int getMinimumWidth() {
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentNativeUi().getItemWidth(this);
        }
    }

    public int getMinimumHeight() {
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentNativeUi().getItemHeight(this);
        }
    }

    public void addCommand(Command c) {
        synchronized (Display.LCDUI_LOCK) {
            addCommandImpl(c);
        }
    }

    // Under the LCDUI lock; the kinds that show commands follow with their
    // appearance update.
    final void addCommandImpl(Command c) {
        if (c == null) {
            throw new NullPointerException();
        }
        if (commands.indexOfIdentity(c, 0) >= 0) {
            return;
        }
        commands.addElement(c);
        ItemListener peer = getItemListener();
        if (peer != null) {
            peer.addCommand(this, c);
        }
    }

    public void removeCommand(Command c) {
        if (c == null) {
            return;
        }
        synchronized (Display.LCDUI_LOCK) {
            removeCommandImpl(c);
        }
    }

    final void removeCommandImpl(Command c) {
        if (c == null) {
            return;
        }
        int index = commands.indexOfIdentity(c, 0);
        if (index < 0) {
            return;
        }
        commands.removeElementAt(index);
        ItemListener peer = getItemListener();
        if (peer != null) {
            peer.removeCommand(this, c);
        }
        if (c == defaultCommand) {
            defaultCommand = null;
        }
    }

    Command getCommand(int index) {
        return (Command) commands.elementAt(index);
    }

    int getCommandCount() {
        return commands.size();
    }

    public void setDefaultCommand(Command c) {
        synchronized (Display.LCDUI_LOCK) {
            defaultCommand = c;
            if (c != null && commands.indexOfIdentity(c, 0) < 0) {
                addCommand(c);  // through the slot: the peer hears addCommand first
            }
            ItemListener peer = getItemListener();
            if (peer != null) {
                peer.setDefaultCommand(this, c);
            }
        }
    }

    Command getDefaultCommand() {
        return defaultCommand;
    }

    public void setItemCommandListener(ItemCommandListener l) {
        synchronized (Display.LCDUI_LOCK) {
            itemCommandListener = l;
            ItemListener peer = getItemListener();
            if (peer != null) {
                peer.setItemCommandListener(this, l);
            }
        }
    }

    ItemCommandListener getItemCommandListener() {
        return itemCommandListener;
    }

    public void notifyStateChanged() {
        synchronized (Display.LCDUI_LOCK) {
            if (owner != null) {
                ((Form) owner).scheduleItemStateChanged(this);
            } else if (!isInsideAlert()) {
                throw new IllegalStateException();
            }
            // An Alert's indicator has no item state listener to tell.
        }
    }

    // Before a Form takes the item: one owner at a time, and an Alert's
    // indicator belongs to no Form.
    void checkSetParent(Screen screen) {
        if (owner != null && screen != null) {
            throw new IllegalStateException();
        }
        if (isInsideAlert() && (owner != null || screen != null)) {
            throw new IllegalStateException();
        }
    }

    void setParent(Screen s) {
        owner = s;
        if (s == null) {
            derivedAlignment = 0;
        }
    }

    Screen getParent() {
        return owner;
    }

    boolean isInsideAlert() {
        return false;
    }

    // From the look-and-feel when the user changed the item's value.
    void fireItemStateChanged() {
        Screen s = owner;
        if (s instanceof Form) {
            ((Form) s).scheduleItemStateChanged(this);
        }
    }

    // From the look-and-feel on the display event thread.
    void fireCommandAction(Command c) {
        ItemCommandListener l = itemCommandListener;
        if (l == null) {
            return;
        }
        try {
            l.commandAction(c, this);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, l, this);
        }
    }

    // The peer listener of the item's kind, from its owner; null here.
    ItemListener getItemListener() {
        return null;
    }

    void setData(Object o) {
        data = o;
    }

    Object getData() {
        return data;
    }

    // The appearance a StringItem or ImageItem shows: PLAIN with commands
    // shows as a hyperlink, a hyperlink or button without commands as PLAIN.
    int effectiveAppearance(int requested) {
        if (requested == PLAIN && commands.size() > 0) {
            return HYPERLINK;
        }
        if ((requested == HYPERLINK || requested == BUTTON) && commands.size() == 0) {
            return PLAIN;
        }
        return requested;
    }
}
