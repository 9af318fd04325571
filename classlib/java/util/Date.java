package java.util;

public class Date {
    private long time;

    public Date() {
        this(System.currentTimeMillis());
    }

    public Date(long date) {
        time = date;
    }

    public long getTime() {
        return time;
    }

    public void setTime(long time) {
        this.time = time;
    }

    public boolean equals(Object obj) {
        return obj instanceof Date && ((Date) obj).time == time;
    }

    public int hashCode() {
        return (int) time ^ (int) (time >> 32);
    }

    private static final String DAY_NAMES = "Sun Mon Tue Wed Thu Fri Sat ";
    private static final String MONTH_NAMES = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec ";

    private static void appendTwoDigits(StringBuffer out, int value) {
        if (value < 10) {
            out.append('0');
        }
        out.append(value);
    }

    public String toString() {
        Calendar calendar = Calendar.getInstance();
        calendar.setTime(this);
        StringBuffer out = new StringBuffer(28);
        int day = calendar.get(Calendar.DAY_OF_WEEK) - 1;
        out.append(DAY_NAMES.substring(day * 4, day * 4 + 4));
        int month = calendar.get(Calendar.MONTH);
        out.append(MONTH_NAMES.substring(month * 4, month * 4 + 4));
        appendTwoDigits(out, calendar.get(Calendar.DATE));
        out.append(' ');
        appendTwoDigits(out, calendar.get(Calendar.HOUR_OF_DAY));
        out.append(':');
        appendTwoDigits(out, calendar.get(Calendar.MINUTE));
        out.append(':');
        appendTwoDigits(out, calendar.get(Calendar.SECOND));
        out.append(' ').append(calendar.getTimeZone().getID()).append(' ');
        int year = calendar.get(Calendar.YEAR);
        out.append(year < 0 ? -year : year);
        return out.toString();
    }
}
