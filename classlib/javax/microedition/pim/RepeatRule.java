package javax.microedition.pim;

import java.util.Calendar;
import java.util.Date;
import java.util.Enumeration;
import java.util.Vector;

import com.vylo.pim.PIMImpl;
import com.vylo.pim.RepeatDates;

public class RepeatRule {
    public static final int FREQUENCY = 0;
    public static final int DAY_IN_MONTH = 1;
    public static final int DAY_IN_WEEK = 2;
    public static final int DAY_IN_YEAR = 4;
    public static final int MONTH_IN_YEAR = 8;
    public static final int WEEK_IN_MONTH = 16;
    public static final int COUNT = 32;
    public static final int END = 64;
    public static final int INTERVAL = 128;

    public static final int DAILY = 0x10;
    public static final int WEEKLY = 0x11;
    public static final int MONTHLY = 0x12;
    public static final int YEARLY = 0x13;

    public static final int FIRST = 0x1;
    public static final int SECOND = 0x2;
    public static final int THIRD = 0x4;
    public static final int FOURTH = 0x8;
    public static final int FIFTH = 0x10;
    public static final int LAST = 0x20;
    public static final int SECONDLAST = 0x40;
    public static final int THIRDLAST = 0x80;
    public static final int FOURTHLAST = 0x100;
    public static final int FIFTHLAST = 0x200;

    public static final int SATURDAY = 0x400;
    public static final int FRIDAY = 0x800;
    public static final int THURSDAY = 0x1000;
    public static final int WEDNESDAY = 0x2000;
    public static final int TUESDAY = 0x4000;
    public static final int MONDAY = 0x8000;
    public static final int SUNDAY = 0x10000;

    public static final int JANUARY = 0x20000;
    public static final int FEBRUARY = 0x40000;
    public static final int MARCH = 0x80000;
    public static final int APRIL = 0x100000;
    public static final int MAY = 0x200000;
    public static final int JUNE = 0x400000;
    public static final int JULY = 0x800000;
    public static final int AUGUST = 0x1000000;
    public static final int SEPTEMBER = 0x2000000;
    public static final int OCTOBER = 0x4000000;
    public static final int NOVEMBER = 0x8000000;
    public static final int DECEMBER = 0x10000000;

    // The commit native reads these by their offsets: keep the order.
    private Vector exceptDates = new Vector();
    private int frequency;
    private int count;
    private int interval;
    private int monthInYear;
    private int dayInWeek;
    private int weekInMonth;
    private int dayInMonth;
    private int dayInYear;
    private long end = Long.MIN_VALUE;
    private boolean intervalSet;

    // getFields lists the fields that hold values in this order.
    private static final int[] FIELD_ORDER = {FREQUENCY, COUNT, INTERVAL, MONTH_IN_YEAR, DAY_IN_WEEK, WEEK_IN_MONTH,
        DAY_IN_MONTH, DAY_IN_YEAR, END};

    public RepeatRule() {
    }

    // ---------------------------------------------------------------- fields

    private static boolean isIntField(int field) {
        return field == FREQUENCY || field == DAY_IN_MONTH || field == DAY_IN_WEEK || field == DAY_IN_YEAR
            || field == MONTH_IN_YEAR || field == WEEK_IN_MONTH || field == COUNT || field == INTERVAL;
    }

    private static void checkIntField(int field) {
        if (!isIntField(field)) {
            throw new IllegalArgumentException("Invalid field");
        }
        if (!isSupported(field)) {
            throw new IllegalArgumentException("Unsupported field");
        }
    }

    // A field is supported when the platform's event list offers it for any
    // frequency; the list is asked afresh every time.
    private static boolean isSupported(int field) {
        if (field == FREQUENCY) {
            return true;
        }
        EventList list;
        try {
            list = (EventList) ((PIMImpl) PIM.getInstance()).openListInternal(PIM.EVENT_LIST, PIM.READ_ONLY, "");
        } catch (PIMException e) {
            e.printStackTrace();
            return false;
        }
        try {
            for (int f = DAILY; f <= YEARLY; f++) {
                int[] fields = list.getSupportedRepeatRuleFields(f);
                if (fields.length == 1 && fields[0] == 0) {
                    return true;
                }
                for (int i = 0; i < fields.length; i++) {
                    if (fields[i] == field) {
                        return true;
                    }
                }
            }
            return false;
        } finally {
            try {
                list.close();
            } catch (PIMException e) {
                e.printStackTrace();
            }
        }
    }

    private static boolean isValidValue(int field, int value) {
        if (value <= 0) {
            return false;
        }
        switch (field) {
        case FREQUENCY: return value >= DAILY && value <= YEARLY;
        case DAY_IN_MONTH: return value <= 31;
        case DAY_IN_YEAR: return value <= 366;
        case DAY_IN_WEEK: return (value & ~0x1FC00) == 0;
        case MONTH_IN_YEAR: return (value & ~0x1FFE0000) == 0;
        case WEEK_IN_MONTH: return value <= 1023;
        default: return true;
        }
    }

    // The stored value of an int field, 0 when it has none.
    private int value(int field) {
        switch (field) {
        case FREQUENCY: return frequency;
        case DAY_IN_MONTH: return dayInMonth;
        case DAY_IN_WEEK: return dayInWeek;
        case DAY_IN_YEAR: return dayInYear;
        case MONTH_IN_YEAR: return monthInYear;
        case WEEK_IN_MONTH: return weekInMonth;
        case COUNT: return count;
        default: return interval;
        }
    }

    public void setInt(int field, int value) {
        checkIntField(field);
        if (!isValidValue(field, value)) {
            throw new IllegalArgumentException("Invalid value");
        }
        switch (field) {
        case FREQUENCY:
            frequency = value;
            if (interval == 0) {
                interval = 1;
            }
            break;
        case DAY_IN_MONTH: dayInMonth = value; break;
        case DAY_IN_WEEK: dayInWeek = value; break;
        case DAY_IN_YEAR: dayInYear = value; break;
        case MONTH_IN_YEAR: monthInYear = value; break;
        case WEEK_IN_MONTH: weekInMonth = value; break;
        case COUNT: count = value; break;
        default:
            interval = value;
            intervalSet = true;
            break;
        }
    }

    public int getInt(int field) {
        checkIntField(field);
        int v = value(field);
        if (v == 0) {
            throw new FieldEmptyException("Not have any values");
        }
        return v;
    }

    public void setDate(int field, long value) {
        if (field != END) {
            throw new IllegalArgumentException("Invalid field");
        }
        end = value;
    }

    public long getDate(int field) {
        if (field != END) {
            throw new IllegalArgumentException("Invalid field data type (int)");
        }
        if (end == Long.MIN_VALUE) {
            throw new FieldEmptyException("Not have any values");
        }
        return end;
    }

    private boolean hasValue(int field) {
        if (field == END) {
            return end != Long.MIN_VALUE;
        }
        if (field == INTERVAL) {
            return intervalSet;
        }
        return value(field) != 0;
    }

    public int[] getFields() {
        int n = 0;
        int[] present = new int[FIELD_ORDER.length];
        for (int i = 0; i < FIELD_ORDER.length; i++) {
            if (hasValue(FIELD_ORDER[i])) {
                present[n++] = FIELD_ORDER[i];
            }
        }
        int[] fields = new int[n];
        System.arraycopy(present, 0, fields, 0, n);
        return fields;
    }

    // ---------------------------------------------------------------- exception dates

    public void addExceptDate(long date) {
        exceptDates.addElement(new Long(date));
    }

    public void removeExceptDate(long date) {
        for (int i = 0; i < exceptDates.size(); i++) {
            if (((Long) exceptDates.elementAt(i)).longValue() == date) {
                exceptDates.removeElementAt(i);
                return;
            }
        }
    }

    public Enumeration getExceptDates() {
        Vector dates = new Vector(exceptDates.size());
        for (int i = 0; i < exceptDates.size(); i++) {
            dates.addElement(new Date(((Long) exceptDates.elementAt(i)).longValue()));
        }
        return dates.elements();
    }

    private long[] exceptDateArray() {
        long[] dates = new long[exceptDates.size()];
        for (int i = 0; i < dates.length; i++) {
            dates[i] = ((Long) exceptDates.elementAt(i)).longValue();
        }
        return dates;
    }

    // ---------------------------------------------------------------- expansion

    // The dates are made as the enumeration is read, so each call's
    // enumeration is its own and a rule without an end costs nothing up front.
    public Enumeration dates(long startDate, long subsetBeginning, long subsetEnding) {
        if (subsetBeginning > subsetEnding || startDate > subsetEnding) {
            throw new IllegalArgumentException("ending date is greater than starting date");
        }
        if (end != Long.MIN_VALUE) {
            subsetEnding = Math.min(subsetEnding, end);
            if (startDate > subsetEnding) {
                throw new IllegalArgumentException("ending date is greater than starting date");
            }
        }
        subsetBeginning = Math.max(subsetBeginning, startDate);
        return new RepeatDates(frequency, count, interval, monthInYear, dayInWeek, weekInMonth, dayInMonth,
            dayInYear, exceptDateArray(), startDate, subsetBeginning, subsetEnding);
    }

    // ---------------------------------------------------------------- comparison

    static boolean compareDate(long a, long b) {
        Calendar c = Calendar.getInstance();
        c.setTime(new Date(a));
        int year = c.get(Calendar.YEAR);
        int month = c.get(Calendar.MONTH);
        int day = c.get(Calendar.DAY_OF_MONTH);
        c.setTime(new Date(b));
        return year == c.get(Calendar.YEAR) && month == c.get(Calendar.MONTH) && day == c.get(Calendar.DAY_OF_MONTH);
    }

    // Exception dates pair up by day, each with any unused one of the other rule.
    public boolean equals(Object obj) {
        if (!(obj instanceof RepeatRule)) {
            return false;
        }
        RepeatRule other = (RepeatRule) obj;
        int[] fields = other.getFields();
        if (fields.length != getFields().length) {
            return false;
        }
        if (fields.length == 0) {
            return true;
        }
        for (int i = 0; i < fields.length; i++) {
            if (fields[i] == END) {
                if (end == Long.MIN_VALUE || (end != other.end && !compareDate(end, other.end))) {
                    return false;
                }
            } else if (value(fields[i]) != other.value(fields[i])) {
                return false;
            }
        }
        long[] mine = exceptDateArray();
        long[] theirs = other.exceptDateArray();
        if (mine.length != theirs.length) {
            return false;
        }
        boolean[] used = new boolean[theirs.length];
        for (int i = 0; i < mine.length; i++) {
            if (!pairByDay(mine[i], theirs, used)) {
                return false;
            }
        }
        return true;
    }

    private static boolean pairByDay(long date, long[] candidates, boolean[] used) {
        for (int j = 0; j < candidates.length; j++) {
            if (!used[j] && compareDate(date, candidates[j])) {
                used[j] = true;
                return true;
            }
        }
        return false;
    }
}
