package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DateFieldListener;
import com.vylo.midp.lcdui.ItemListener;

import java.util.Calendar;
import java.util.Date;
import java.util.TimeZone;

// A date, a time of day or both, kept in a calendar of the field's own
// time zone and cut to what the mode shows: no time of day for a date, the
// first day of 1970 for a time, never seconds. The calendar keeps its last
// time when the value is cleared. The form natives read these fields: keep
// their order.
public class DateField extends Item {
    public static final int DATE = 1;
    public static final int TIME = 2;
    public static final int DATE_TIME = 3;

    private static final long DAY_MILLIS = 86400000L;

    private int mode;
    private boolean valueSet;
    private final Calendar calendar;

    public DateField(String label, int mode) {
        this(label, mode, null);
    }

    public DateField(String label, int mode, TimeZone timeZone) {
        super(label);
        checkMode(mode);
        this.mode = mode;
        calendar = Calendar.getInstance(timeZone == null ? TimeZone.getDefault() : timeZone);
    }

    private static void checkMode(int mode) {
        if (mode < DATE || mode > DATE_TIME) {
            throw new IllegalArgumentException();
        }
    }

    public Date getDate() {
        synchronized (Display.LCDUI_LOCK) {
            return valueSet ? calendar.getTime() : null;
        }
    }

    public void setDate(Date date) {
        synchronized (Display.LCDUI_LOCK) {
            applyDate(date, true);
            DateFieldListener peer = getDateFieldListener();
            if (peer != null) {
                peer.setDate(this, calendar.getTime());
            }
        }
    }

    public void setInputMode(int mode) {
        checkMode(mode);
        synchronized (Display.LCDUI_LOCK) {
            this.mode = mode;
            setDate(getDate());  // the value cut to the new mode
            DateFieldListener peer = getDateFieldListener();
            if (peer != null) {
                peer.setInputMode(this, mode, getDate());
            }
        }
    }

    public int getInputMode() {
        return mode;
    }

    // From the look-and-feel when the user edited the date. The field
    // commits again as the focus leaves it: only a change is reported.
    void setDateInternal(Date date) {
        boolean changed;
        synchronized (Display.LCDUI_LOCK) {
            Date before = getDate();
            applyDate(date, true);
            Date after = getDate();
            changed = before == null ? after != null : !before.equals(after);
        }
        if (changed) {
            fireItemStateChanged();
        }
    }

    DateFieldListener getDateFieldListener() {
        Screen s = getParent();
        return s instanceof Form ? ((Form) s).getDateFieldListener() : null;
    }

    ItemListener getItemListener() {
        return getDateFieldListener();
    }

    // Under the LCDUI lock.
    private void applyDate(Date date, boolean normalise) {
        valueSet = false;
        if (date == null) {
            return;
        }
        calendar.setTime(new Date(date.getTime()));
        switch (mode) {
        case TIME:
            // A time of day: any date up to a day ahead of now is taken.
            valueSet = date.getTime() <= System.currentTimeMillis() + DAY_MILLIS;
            if (normalise) {
                calendar.set(Calendar.YEAR, 1970);
                calendar.set(Calendar.MONTH, Calendar.JANUARY);
                calendar.set(Calendar.DAY_OF_MONTH, 1);
            }
            break;
        case DATE:
            calendar.set(Calendar.HOUR_OF_DAY, 0);
            calendar.set(Calendar.MINUTE, 0);
            valueSet = true;
            break;
        default:
            valueSet = true;
            break;
        }
        calendar.set(Calendar.SECOND, 0);
        calendar.set(Calendar.MILLISECOND, 0);
    }
}
