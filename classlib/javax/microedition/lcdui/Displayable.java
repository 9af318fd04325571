package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.util.ObjectList;
import com.vylo.vm.AppErrorListeners;

// The base of every screen: title, ticker, commands, command listener and
// the shown state. Each change is told to the screen's peer listener under
// the LCDUI lock; application callbacks run outside it.
public abstract class Displayable {
    private Display display;
    private final ObjectList commands;
    private CommandListener commandListener;
    private Ticker ticker;
    private String title;
    private Object data;
    private boolean sizeChangePending;
    private int pendingWidth;
    private int pendingHeight;

    Displayable(String title) {
        commands = new ObjectList(10, 0);
        this.title = title;
    }

    public void addCommand(Command c) {
        synchronized (Display.LCDUI_LOCK) {
            if (c == null) {
                throw new NullPointerException();
            }
            if (commands.indexOfIdentity(c, 0) >= 0) {
                return;
            }
            commands.addElement(c);
            DisplayableListener peer = getDisplayableListener();
            if (peer != null) {
                peer.addCommand(this, c);
            }
        }
    }

    public void removeCommand(Command c) {
        synchronized (Display.LCDUI_LOCK) {
            removeCommandImpl(c);
        }
    }

    void removeCommandImpl(Command c) {
        if (c == null) {
            return;
        }
        int index = commands.indexOfIdentity(c, 0);
        if (index < 0) {
            return;
        }
        commands.removeElementAt(index);
        DisplayableListener peer = getDisplayableListener();
        if (peer != null) {
            peer.removeCommand(this, c);
        }
    }

    void notifyCommandsChanged() {
        synchronized (Display.LCDUI_LOCK) {
            DisplayableListener peer = getDisplayableListener();
            if (peer != null) {
                peer.commandsChanged(this);
            }
        }
    }

    int getCommandCount() {
        return commands.size();
    }

    Command getCommand(int index) {
        return (Command) commands.elementAt(index);
    }

    // Without telling the peer: the caller follows with notifyCommandsChanged.
    boolean addCommands(Command[] list) {
        synchronized (Display.LCDUI_LOCK) {
            boolean added = false;
            for (int i = 0; i < list.length; i++) {
                if (list[i] == null) {
                    throw new NullPointerException();
                }
                if (commands.indexOfIdentity(list[i], 0) < 0) {
                    commands.addElement(list[i]);
                    added = true;
                }
            }
            return added;
        }
    }

    boolean removeCommands(Command[] list) {
        synchronized (Display.LCDUI_LOCK) {
            boolean removed = false;
            for (int i = 0; i < list.length; i++) {
                int index = commands.indexOfIdentity(list[i], 0);
                if (index >= 0) {
                    commands.removeElementAt(index);
                    removed = true;
                }
            }
            return removed;
        }
    }

    public void setCommandListener(CommandListener l) {
        synchronized (Display.LCDUI_LOCK) {
            setCommandListenerImpl(l);
        }
    }

    void setCommandListenerImpl(CommandListener l) {
        commandListener = l;
        DisplayableListener peer = getDisplayableListener();
        if (peer != null) {
            peer.setCommandListener(this, l);
        }
    }

    public boolean isShown() {
        synchronized (Display.LCDUI_LOCK) {
            return display != null;
        }
    }

    // Called by the Display with the LCDUI lock held.
    void setShown(Display d, Item focus) {
        DisplayableListener peer = getDisplayableListener();
        if (d == null && peer != null) {
            peer.hidden(null, this);
        }
        display = d;
        if (d != null && peer != null) {
            peer.shown(d, this, focus);
        }
    }

    // Where the screen comes to the foreground: a size change that came
    // while it was hidden is delivered now, once, with the last size.
    void show() {
        if (sizeChangePending) {
            sizeChangePending = false;
            deliverSizeChange(pendingWidth, pendingHeight);
        }
    }

    void hide() {
    }

    public int getWidth() {
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentNativeUi().getDisplayableWidth(this);
        }
    }

    public int getHeight() {
        synchronized (Display.LCDUI_LOCK) {
            return Display.currentNativeUi().getDisplayableHeight(this);
        }
    }

    public void setTicker(Ticker t) {
        synchronized (Display.LCDUI_LOCK) {
            ticker = t;
            DisplayableListener peer = getDisplayableListener();
            if (peer != null) {
                peer.setTicker(this, t, t == null ? null : t.getString());
            }
        }
    }

    public Ticker getTicker() {
        return ticker;
    }

    public void setTitle(String s) {
        synchronized (Display.LCDUI_LOCK) {
            title = s;
            DisplayableListener peer = getDisplayableListener();
            if (peer != null) {
                peer.setTitle(this, s);
            }
        }
    }

    public String getTitle() {
        return title;
    }

    protected void sizeChanged(int w, int h) {
    }

    // From the look-and-feel on the display event thread.
    void fireCommandAction(Command c) {
        CommandListener l = commandListener;
        if (l == null) {
            return;
        }
        try {
            l.commandAction(c, this);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, l, this);
        }
    }

    // The look-and-feel's peer of this screen, null while none attached.
    abstract DisplayableListener getDisplayableListener();

    void setData(Object o) {
        data = o;
    }

    Object getData() {
        return data;
    }

    void fireSizeChanged(int w, int h) {
        if (isShown()) {
            deliverSizeChange(w, h);
        } else {
            pendingWidth = w;
            pendingHeight = h;
            sizeChangePending = true;
        }
    }

    private void deliverSizeChange(int w, int h) {
        try {
            sizeChanged(w, h);
        } catch (Throwable t) {
            AppErrorListeners.reportCallbackError(t, this, this);
        }
    }
}
