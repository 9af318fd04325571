package javax.microedition.lcdui;

import com.vylo.midp.lcdui.AlertListener;
import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.midp.lcdui.GaugeListener;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.midp.lcdui.TimerHandle;

// The screen shown for a while before the next one: text, image and an
// optional progress gauge. It holds DISMISS_COMMAND while the application
// gave it no command, ends through its own command listener, and while a
// timed Alert is shown a task on the display event loop picks its first
// command when the time runs out. With two commands or content that does
// not fit it waits for the user (FOREVER). The form natives read these
// fields: keep their order.
public class Alert extends Screen {
    public static final int FOREVER = -2;
    public static final Command DISMISS_COMMAND = new Command("", Command.OK, 0);

    private String text;
    private Image image;
    private Image imageCopy;  // immutable: what is shown
    private AlertType type;
    private int timeout;
    private boolean contentScrolls;
    private Gauge indicator;
    private Display display;  // the Display that showed it, with the screen to follow
    private Displayable nextScreen;
    private TimerHandle timerHandle;
    private final AlertCommandListener ownCommandListener;
    private AlertListener alertListener;
    private GaugeListener gaugeListener;

    public Alert(String title) {
        this(title, null, null, null);
    }

    public Alert(String title, String alertText, Image alertImage, AlertType alertType) {
        super(title);
        text = alertText;
        image = alertImage;
        imageCopy = alertImage == null ? null : Image.createImage(alertImage);
        type = alertType;
        timeout = getDefaultTimeout();
        super.addCommand(DISMISS_COMMAND);
        ownCommandListener = new AlertCommandListener(this);
        setCommandListenerImpl(ownCommandListener);
    }

    // ---------------------------------------------------------------- time-out

    public int getDefaultTimeout() {
        synchronized (Display.LCDUI_LOCK) {
            Display d = Display.current();
            NativeLookAndFeel lf = d == null ? null : d.getLookAndFeel();
            return lf == null ? FOREVER : lf.getAlertDefaultTimeout(this);
        }
    }

    public int getTimeout() {
        return timeout;
    }

    public void setTimeout(int time) {
        if (time <= 0 && time != FOREVER) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUI_LOCK) {
            if (getCommandCount() >= 2 || contentScrolls) {
                return;  // modal: only the user ends it
            }
            applyTimeout(time);
        }
    }

    // ---------------------------------------------------------------- content

    public AlertType getType() {
        return type;
    }

    public void setType(AlertType type) {
        synchronized (Display.LCDUI_LOCK) {
            this.type = type;
            if (alertListener != null) {
                alertListener.setType(this, type);
            }
        }
    }

    public String getString() {
        return text;
    }

    public void setString(String str) {
        synchronized (Display.LCDUI_LOCK) {
            text = str;
            if (alertListener != null) {
                alertListener.setString(this, str);
            }
        }
    }

    public Image getImage() {
        return image;
    }

    public void setImage(Image img) {
        synchronized (Display.LCDUI_LOCK) {
            setImageImpl(img);
        }
    }

    // The same immutable image again copies to the shown copy: nothing new.
    void setImageImpl(Image img) {
        Image copy = img == null ? null : Image.createImage(img);
        if (copy == imageCopy) {
            return;
        }
        image = img;
        imageCopy = copy;
        if (alertListener != null) {
            alertListener.setImage(this, copy);
        }
    }

    public Gauge getIndicator() {
        return indicator;
    }

    // The Alert decides how its indicator looks, so the gauge must leave
    // everything to it and belong to nothing else.
    public void setIndicator(Gauge gauge) {
        synchronized (Display.LCDUI_LOCK) {
            Gauge old = indicator;
            if (gauge == old) {
                return;
            }
            if (gauge != null && !fitsAsIndicator(gauge)) {
                throw new IllegalArgumentException();
            }
            if (alertListener != null) {
                alertListener.setIndicator(this, old, gauge);
            }
            if (old != null) {
                old.setAlert(null);
            }
            if (gauge != null) {
                gauge.setAlert(this);
            }
            indicator = gauge;
            if (alertListener != null) {
                alertListener.indicatorItem(this, old, gauge);
            }
        }
    }

    private static boolean fitsAsIndicator(Gauge g) {
        return !g.isInteractive() && g.getLabel() == null && g.getLayout() == Item.LAYOUT_DEFAULT
                && g.getParent() == null && g.getCommandCount() == 0 && g.getItemCommandListener() == null
                && g.getPreferredWidthValue() == -1 && g.getPreferredHeightValue() == -1 && !g.isInsideAlert();
    }

    // ---------------------------------------------------------------- the Display's side

    // From the Display when it makes this Alert current.
    void setNextScreen(Display d, Displayable next) {
        display = d;
        nextScreen = next;
    }

    Displayable getNextScreen() {
        return nextScreen;
    }

    // From the look-and-feel when the content does not fit: the user needs
    // time to scroll, so the Alert waits for a command from then on.
    void setContentScrolls() {
        synchronized (Display.LCDUI_LOCK) {
            if (contentScrolls) {
                return;
            }
            contentScrolls = true;
            applyTimeout(FOREVER);
        }
    }

    // With the LCDUI lock held.
    void startAlertTimer() {
        if (timeout == FOREVER || !isShown() || display == null) {
            return;
        }
        cancelAlertTimer();
        timerHandle = display.eventLoop.schedule(new AlertTimeoutTask(this), timeout, false);
    }

    // With the LCDUI lock held.
    void cancelAlertTimer() {
        TimerHandle h = timerHandle;
        if (h != null) {
            timerHandle = null;
            h.cancel();
        }
    }

    void setAlertListener(AlertListener l) {
        synchronized (Display.LCDUI_LOCK) {
            alertListener = l;
        }
    }

    // The listener of the indicator gauge, which the gauge tells of its values.
    GaugeListener getGaugeListener() {
        return gaugeListener;
    }

    void setGaugeListener(GaugeListener l) {
        synchronized (Display.LCDUI_LOCK) {
            gaugeListener = l;
        }
    }

    // With the LCDUI lock held. A new time-out counts from now.
    private void applyTimeout(int time) {
        if (time == timeout) {
            return;
        }
        timeout = time;
        cancelAlertTimer();
        if (time != FOREVER) {
            startAlertTimer();
        }
        if (alertListener != null) {
            alertListener.setTimeout(this, time);
        }
    }

    // ---------------------------------------------------------------- commands

    // An application command replaces DISMISS_COMMAND; a second one makes
    // the Alert modal.
    public void addCommand(Command c) {
        if (c == DISMISS_COMMAND) {
            return;
        }
        if (c == null) {
            throw new NullPointerException();
        }
        synchronized (Display.LCDUI_LOCK) {
            removeCommandImpl(DISMISS_COMMAND);
            super.addCommand(c);
            if (getCommandCount() >= 2) {
                applyTimeout(FOREVER);
            }
        }
    }

    // Without commands of its own the Alert gets DISMISS_COMMAND back.
    public void removeCommand(Command c) {
        if (c == DISMISS_COMMAND) {
            return;
        }
        synchronized (Display.LCDUI_LOCK) {
            removeCommandImpl(c);
            if (getCommandCount() == 0) {
                super.addCommand(DISMISS_COMMAND);
            }
        }
    }

    // null brings back the Alert's own listener, which goes to the next screen.
    public void setCommandListener(CommandListener l) {
        synchronized (Display.LCDUI_LOCK) {
            setCommandListenerImpl(l == null ? ownCommandListener : l);
        }
    }

    // Shown, a timed Alert counts its time-out from the start; hidden, it
    // stops counting.
    void setShown(Display d, Item focus) {
        if (d == null) {
            cancelAlertTimer();
        }
        super.setShown(d, focus);
        if (d != null) {
            startAlertTimer();
        }
    }

    // The user picked a command.
    void fireCommandAction(Command c) {
        synchronized (Display.LCDUI_LOCK) {
            cancelAlertTimer();
        }
        super.fireCommandAction(c);
        synchronized (Display.LCDUI_LOCK) {
            tellDismissed(false);
        }
    }

    DisplayableListener getDisplayableListener() {
        return alertListener;
    }

    // ---------------------------------------------------------------- support of the own listener and the time-out task

    // The command to the command listener, with no time-out handling.
    final void deliverCommand(Command c) {
        super.fireCommandAction(c);
    }

    // With the LCDUI lock held.
    final void tellDismissed(boolean byTimeout) {
        if (alertListener != null) {
            alertListener.dismissed(this, byTimeout);
        }
    }

    // The own listener's answer to any command: back to the next screen.
    final void dismiss() {
        Display d;
        Displayable next;
        synchronized (Display.LCDUI_LOCK) {
            d = display;
            next = nextScreen;
        }
        if (d != null) {
            d.forceCurrent(next);
        }
    }
}
