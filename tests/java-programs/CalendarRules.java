import java.util.Calendar;
import java.util.Date;
import java.util.TimeZone;

// This calendar's own answers where the host's differ: dates inside the
// 1582 gap, HOUR_OF_DAY winning over HOUR and AM_PM, named zones other than
// GMT, the offset checks of a fixed zone, years before 1 in Date texts and
// the default zone from the run's property (GMT-0800 in CalendarRules.args).
public class CalendarRules implements Runnable {
    private static String date(Calendar c) {
        return c.get(Calendar.YEAR) + "-" + (c.get(Calendar.MONTH) + 1) + "-" + c.get(Calendar.DATE) + " "
                + c.get(Calendar.HOUR_OF_DAY) + ":" + c.get(Calendar.MINUTE);
    }

    private static void gap() {
        Calendar c = Calendar.getInstance(TimeZone.getTimeZone("GMT"));
        int[] days = {4, 5, 10, 14, 15};
        for (int i = 0; i < days.length; i++) {
            c.set(Calendar.YEAR, 1582);
            c.set(Calendar.MONTH, Calendar.OCTOBER);
            c.set(Calendar.DATE, days[i]);
            c.set(Calendar.HOUR_OF_DAY, 0);
            c.set(Calendar.MINUTE, 0);
            c.set(Calendar.SECOND, 0);
            c.set(Calendar.MILLISECOND, 0);
            System.out.println("1582-10-" + days[i] + " -> " + date(c) + " " + c.getTime().getTime());
        }
    }

    private static void hourOfDayFirst() {
        Calendar c = Calendar.getInstance(TimeZone.getTimeZone("GMT"));
        c.setTime(new Date(0));
        c.set(Calendar.HOUR_OF_DAY, 5);
        c.set(Calendar.HOUR, 3);
        c.set(Calendar.AM_PM, Calendar.PM);
        System.out.println("hour of day 5, then hour 3 pm -> " + date(c));
        c.set(Calendar.HOUR, 3);
        System.out.println("then hour 3 alone -> " + date(c));
    }

    private static void zones() {
        String[] ids = {"EST", "PST", "UTC", "gmt", "GMT+", "GMT+1:30x"};
        for (int i = 0; i < ids.length; i++) {
            TimeZone zone = TimeZone.getTimeZone(ids[i]);
            System.out.println(ids[i] + " -> " + zone.getID() + " " + zone.getRawOffset() + " the GMT zone "
                    + (zone == TimeZone.getTimeZone("GMT")));
        }
        String[] available = TimeZone.getAvailableIDs();
        System.out.println("available " + available.length + " " + available[0]);
        try {
            TimeZone.getTimeZone(null);
        } catch (NullPointerException e) {
            System.out.println("null ID: NullPointerException");
        }
        TimeZone zone = TimeZone.getDefault();
        System.out.println("default " + zone.getID() + " " + zone.getRawOffset() + " same "
                + (zone == TimeZone.getDefault()) + ", calendar's " + Calendar.getInstance().getTimeZone().getID());
    }

    // era, year, month, day, day of week, ms of the day
    private static final int[][] OFFSETS = {
        {1, 2023, 1, 29, 1, 0}, {0, -100000, 1, 28, 7, 86399999}, {1, 2024, 1, 30, 1, 0},
        {1, 2024, 12, 1, 1, 0}, {1, 2024, -1, 1, 1, 0}, {2, 2024, 0, 1, 1, 0}, {1, 2024, 3, 31, 1, 0},
        {1, 2024, 0, 0, 1, 0}, {1, 2024, 0, 1, 0, 0}, {1, 2024, 0, 1, 8, 0}, {1, 2024, 0, 1, 1, -1},
        {1, 2024, 0, 1, 1, 86400000},
    };

    private static void offsets() {
        TimeZone zone = TimeZone.getTimeZone("GMT+5:30");
        for (int i = 0; i < OFFSETS.length; i++) {
            int[] o = OFFSETS[i];
            StringBuffer line = new StringBuffer("getOffset");
            for (int j = 0; j < o.length; j++) {
                line.append(' ').append(o[j]);
            }
            try {
                int offset = zone.getOffset(o[0], o[1], o[2], o[3], o[4], o[5]);
                line.append(" = ").append(offset);
            } catch (IllegalArgumentException e) {
                line.append(": IllegalArgumentException ").append(e.getMessage());
            }
            System.out.println(line);
        }
    }

    private static void texts() {
        long[] times = {0, -62162208000000L, -219955392000000L};
        for (int i = 0; i < times.length; i++) {
            System.out.println(times[i] + " " + new Date(times[i]));
        }
        Calendar c = Calendar.getInstance();
        try {
            c.get(15);
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("get(15): ArrayIndexOutOfBoundsException");
        }
    }

    public void run() {
        gap();
        hourOfDayFirst();
        zones();
        offsets();
        texts();
    }
}
