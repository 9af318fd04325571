package javax.microedition.lcdui;

import com.vylo.midp.lcdui.GaugeListener;
import com.vylo.midp.lcdui.ItemListener;

// A bar graph: interactive, or a progress display whose maximum may be
// indefinite, when its value is one of four activity states. A
// non-interactive gauge can instead be an Alert's activity indicator; the
// Alert then decides its looks, so label, layout, size and commands are
// refused. The form natives read these fields: keep their order.
public class Gauge extends Item {
    public static final int INDEFINITE = -1;
    public static final int CONTINUOUS_IDLE = 0;
    public static final int INCREMENTAL_IDLE = 1;
    public static final int CONTINUOUS_RUNNING = 2;
    public static final int INCREMENTAL_UPDATING = 3;

    private boolean interactive;
    private int maxValue;
    private int value;
    private Alert alert;

    public Gauge(String label, boolean interactive, int maxValue, int initialValue) {
        super(label);
        checkMaxValue(interactive, maxValue);
        this.interactive = interactive;
        this.maxValue = maxValue;
        setValueImpl(initialValue, false);
    }

    // An interactive gauge needs a range; only a progress display may be
    // indefinite.
    private static void checkMaxValue(boolean interactive, int maxValue) {
        if (maxValue > 0 || (!interactive && maxValue == INDEFINITE)) {
            return;
        }
        throw new IllegalArgumentException();
    }

    public void setMaxValue(int maxValue) {
        checkMaxValue(interactive, maxValue);
        synchronized (Display.LCDUI_LOCK) {
            if (maxValue == this.maxValue) {
                return;
            }
            if (maxValue == INDEFINITE || this.maxValue == INDEFINITE) {
                value = 0;  // a state is no amount, nor an amount a state
            } else if (value > maxValue) {
                value = maxValue;
            }
            this.maxValue = maxValue;
            GaugeListener peer = getGaugeListener();
            if (peer != null) {
                peer.setMaxValue(this, maxValue, value);
            }
        }
    }

    public int getMaxValue() {
        return maxValue;
    }

    public void setValue(int value) {
        synchronized (Display.LCDUI_LOCK) {
            setValueImpl(value, true);
        }
    }

    void setValueImpl(int newValue, boolean tell) {
        if (maxValue == INDEFINITE) {
            if (newValue < CONTINUOUS_IDLE || newValue > INCREMENTAL_UPDATING) {
                throw new IllegalArgumentException();
            }
        } else if (newValue < 0) {
            newValue = 0;
        } else if (newValue > maxValue) {
            newValue = maxValue;
        }
        // Each INCREMENTAL_UPDATING is one step of the activity, so it is
        // never dropped as unchanged.
        if (newValue == value && !(maxValue == INDEFINITE && newValue == INCREMENTAL_UPDATING)) {
            return;
        }
        value = newValue;
        if (tell) {
            GaugeListener peer = getGaugeListener();
            if (peer != null) {
                peer.setValue(this, newValue);
            }
        }
    }

    public int getValue() {
        return value;
    }

    public boolean isInteractive() {
        return interactive;
    }

    // By Alert.setIndicator: the Alert showing this gauge, or null.
    void setAlert(Alert a) {
        alert = a;
    }

    // From the look-and-feel when the user moved the gauge. The gauge
    // commits again as the focus leaves it: only a change is reported.
    void setValueInternal(int value) {
        boolean changed;
        synchronized (Display.LCDUI_LOCK) {
            int before = this.value;
            setValueImpl(value, false);
            changed = this.value != before;
        }
        if (changed) {
            fireItemStateChanged();
        }
    }

    // The Alert's listener for its indicator, else the owning Form's.
    GaugeListener getGaugeListener() {
        Alert a = alert;
        if (a != null) {
            return a.getGaugeListener();
        }
        Screen s = getParent();
        return s instanceof Form ? ((Form) s).getGaugeListener() : null;
    }

    public void setLabel(String label) {
        synchronized (Display.LCDUI_LOCK) {
            checkNotIndicator();
            super.setLabel(label);
        }
    }

    public void setLayout(int layout) {
        synchronized (Display.LCDUI_LOCK) {
            checkNotIndicator();
            super.setLayout(layout);
        }
    }

    public void setPreferredSize(int width, int height) {
        synchronized (Display.LCDUI_LOCK) {
            checkNotIndicator();
            super.setPreferredSize(width, height);
        }
    }

    public void addCommand(Command c) {
        synchronized (Display.LCDUI_LOCK) {
            checkNotIndicator();
            super.addCommand(c);
        }
    }

    public void setDefaultCommand(Command c) {
        synchronized (Display.LCDUI_LOCK) {
            checkNotIndicator();
            super.setDefaultCommand(c);
        }
    }

    public void setItemCommandListener(ItemCommandListener l) {
        synchronized (Display.LCDUI_LOCK) {
            checkNotIndicator();
            super.setItemCommandListener(l);
        }
    }

    boolean isInsideAlert() {
        return alert != null;
    }

    ItemListener getItemListener() {
        return getGaugeListener();
    }

    private void checkNotIndicator() {
        if (alert != null) {
            throw new IllegalStateException();
        }
    }
}
