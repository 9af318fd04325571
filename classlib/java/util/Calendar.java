package java.util;

import com.vylo.util.GregorianCalendar;

public abstract class Calendar {
    public static final int ERA = 0;
    public static final int YEAR = 1;
    public static final int MONTH = 2;
    public static final int DATE = 5;
    public static final int DAY_OF_MONTH = 5;
    public static final int DAY_OF_WEEK = 7;
    public static final int AM_PM = 9;
    public static final int HOUR = 10;
    public static final int HOUR_OF_DAY = 11;
    public static final int MINUTE = 12;
    public static final int SECOND = 13;
    public static final int MILLISECOND = 14;

    public static final int SUNDAY = 1;
    public static final int MONDAY = 2;
    public static final int TUESDAY = 3;
    public static final int WEDNESDAY = 4;
    public static final int THURSDAY = 5;
    public static final int FRIDAY = 6;
    public static final int SATURDAY = 7;

    public static final int JANUARY = 0;
    public static final int FEBRUARY = 1;
    public static final int MARCH = 2;
    public static final int APRIL = 3;
    public static final int MAY = 4;
    public static final int JUNE = 5;
    public static final int JULY = 6;
    public static final int AUGUST = 7;
    public static final int SEPTEMBER = 8;
    public static final int OCTOBER = 9;
    public static final int NOVEMBER = 10;
    public static final int DECEMBER = 11;

    public static final int AM = 0;
    public static final int PM = 1;

    private static final int FIELD_COUNT = 15;

    protected long time;
    protected int[] fields;
    protected boolean[] isSet;
    private byte timeValid;
    private byte fieldsValid;
    private TimeZone zone;

    protected Calendar() {
        fields = new int[FIELD_COUNT];
        isSet = new boolean[FIELD_COUNT];
        zone = TimeZone.getDefault();
        setTimeInMillis(System.currentTimeMillis());
    }

    public static synchronized Calendar getInstance() {
        return new GregorianCalendar();
    }

    public static synchronized Calendar getInstance(TimeZone zone) {
        Calendar calendar = new GregorianCalendar();
        calendar.setTimeZone(zone);
        return calendar;
    }

    protected abstract void computeFields();

    protected abstract void computeTime();

    protected long getTimeInMillis() {
        if (timeValid == 0) {
            computeTime();
            timeValid = 1;
        }
        return time;
    }

    protected void setTimeInMillis(long millis) {
        time = millis;
        timeValid = 1;
        fieldsValid = 0;
    }

    public void setTimeZone(TimeZone value) {
        zone = value;
        fieldsValid = 0;
    }

    public TimeZone getTimeZone() {
        return zone;
    }

    public boolean equals(Object obj) {
        if (this == obj) {
            return true;
        }
        if (!(obj instanceof Calendar)) {
            return false;
        }
        Calendar other = (Calendar) obj;
        return getTimeInMillis() == other.getTimeInMillis() && zone.equals(other.zone);
    }

    public boolean before(Object when) {
        return when instanceof Calendar && getTimeInMillis() < ((Calendar) when).getTimeInMillis();
    }

    public boolean after(Object when) {
        return when instanceof Calendar && getTimeInMillis() > ((Calendar) when).getTimeInMillis();
    }

    public final Date getTime() {
        return new Date(getTimeInMillis());
    }

    public final void setTime(Date date) {
        setTimeInMillis(date.getTime());
    }

    public final int get(int field) {
        getTimeInMillis();
        if (fieldsValid == 0) {
            computeFields();
            fieldsValid = 1;
        }
        return fields[field];
    }

    public final void set(int field, int value) {
        if (timeValid != 0 && fieldsValid == 0) {
            computeFields();
            fieldsValid = 1;
        }
        fields[field] = value;
        isSet[field] = true;
        timeValid = 0;
        fieldsValid = 0;
    }
}
