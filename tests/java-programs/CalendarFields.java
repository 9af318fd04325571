import java.util.Calendar;
import java.util.Date;
import java.util.TimeZone;

// Calendar fields from instants over the years -5000..5000 and instants from
// fields, rolled-over fields included, in GMT and fixed-offset zones; zone
// IDs and Date texts. The host JVM prints the same. The property
// calendar.instants sets the sweep's length and calendar.every how often a
// swept instant is printed in full (tools/calendar_sweep runs long sweeps).
public class CalendarFields implements Runnable {
    private static final long FIRST = -219800000000000L;  // year -5000
    private static final long LAST = 95600000000000L;  // year 5000
    // The host counts years before 1 in eras (1 BC, 2 BC ...); this
    // calendar counts them 0, -1, ...
    private static final boolean ERAS = Calendar.getInstance().getClass().getName().startsWith("java.");

    private static int year(Calendar c) {
        int year = c.get(Calendar.YEAR);
        return ERAS && c.get(Calendar.ERA) == 0 ? 1 - year : year;
    }

    private static void setYear(Calendar c, int year) {
        if (ERAS) {
            c.set(Calendar.ERA, year <= 0 ? 0 : 1);
            c.set(Calendar.YEAR, year <= 0 ? 1 - year : year);
        } else {
            c.set(Calendar.YEAR, year);
        }
    }

    private static String fields(Calendar c) {
        return year(c) + "-" + (c.get(Calendar.MONTH) + 1) + "-" + c.get(Calendar.DATE) + " dow "
                + c.get(Calendar.DAY_OF_WEEK) + " " + c.get(Calendar.HOUR_OF_DAY) + ":" + c.get(Calendar.MINUTE)
                + ":" + c.get(Calendar.SECOND) + "." + c.get(Calendar.MILLISECOND) + " pm " + c.get(Calendar.AM_PM)
                + " hour " + c.get(Calendar.HOUR);
    }

    private static long hash(long h, Calendar c) {
        h = h * 31 + year(c);
        h = h * 31 + c.get(Calendar.MONTH);
        h = h * 31 + c.get(Calendar.DATE);
        h = h * 31 + c.get(Calendar.DAY_OF_WEEK);
        h = h * 31 + c.get(Calendar.HOUR_OF_DAY);
        h = h * 31 + c.get(Calendar.MINUTE);
        h = h * 31 + c.get(Calendar.SECOND);
        h = h * 31 + c.get(Calendar.MILLISECOND);
        h = h * 31 + c.get(Calendar.AM_PM);
        return h * 31 + c.get(Calendar.HOUR);
    }

    private static int property(String key, int fallback) {
        String value = System.getProperty(key);
        if (value == null) {
            return fallback;
        }
        int n = 0;
        for (int i = 0; i < value.length(); i++) {
            n = n * 10 + (value.charAt(i) - '0');
        }
        return n;
    }

    private static final String[] ZONES = {"GMT", "GMT+5:30", "GMT-0800"};

    // From the years -5000 to 5000 in even steps whose ms of the day vary.
    private static void sweep(TimeZone zone) {
        int instants = property("calendar.instants", 1500);
        int every = property("calendar.every", 250);
        long step = (LAST - FIRST) / instants | 1;
        Calendar c = Calendar.getInstance(zone);
        Calendar back = Calendar.getInstance(zone);
        long h = 0;
        int unequal = 0;
        for (int i = 0; i < instants; i++) {
            long t = FIRST + i * step;
            c.setTime(new Date(t));
            h = hash(h, c);
            if (i % every == 0) {
                System.out.println(t + " = " + fields(c));
            }
            // And back from the fields to the instant.
            setYear(back, year(c));
            back.set(Calendar.MONTH, c.get(Calendar.MONTH));
            back.set(Calendar.DATE, c.get(Calendar.DATE));
            back.set(Calendar.HOUR_OF_DAY, c.get(Calendar.HOUR_OF_DAY));
            back.set(Calendar.MINUTE, c.get(Calendar.MINUTE));
            back.set(Calendar.SECOND, c.get(Calendar.SECOND));
            back.set(Calendar.MILLISECOND, c.get(Calendar.MILLISECOND));
            if (back.getTime().getTime() != t) {
                unequal++;
            }
        }
        System.out.println("hash " + h + ", instants not found again from their fields " + unequal);
    }

    // Year, month (1-12), date, hour of day, minute, second, ms: leap days,
    // month ends, the change-over, then fields out of range.
    private static final int[][] SETS = {
        {2000, 2, 29, 12, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {1600, 2, 29, 1, 2, 3, 4},
        {1500, 2, 29, 0, 0, 0, 0}, {-4, 2, 29, 0, 0, 0, 0}, {0, 2, 29, 23, 59, 59, 999},
        {-5000, 1, 1, 0, 0, 0, 0}, {5000, 12, 31, 23, 59, 59, 999}, {1970, 1, 1, 0, 0, 0, 0},
        {1999, 12, 31, 23, 59, 59, 999}, {2023, 4, 30, 0, 0, 0, 1}, {-1, 12, 31, 0, 0, 0, 0},
        {1582, 10, 4, 23, 59, 59, 999}, {1582, 10, 15, 0, 0, 0, 0}, {1582, 9, 34, 0, 0, 0, 0},
        {2024, 1, 32, 0, 0, 0, 0}, {2024, 3, 0, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0, 0}, {2024, 1, 1, 600, 0, 0, 0}, {2024, 1, 1, 0, 40000, 0, 0},
        {2024, 1, 1, -1, 0, 0, 0}, {2024, 1, 1, 0, 0, 86400 * 30, 0}, {1, 1, 1, 0, 0, 0, -1},
        {2024, 1, 1, 0, 0, 0, 2000000000},
    };

    private static void sets(TimeZone zone) {
        for (int i = 0; i < SETS.length; i++) {
            int[] s = SETS[i];
            Calendar c = Calendar.getInstance(zone);
            setYear(c, s[0]);
            c.set(Calendar.MONTH, s[1] - 1);
            c.set(Calendar.DATE, s[2]);
            c.set(Calendar.HOUR_OF_DAY, s[3]);
            c.set(Calendar.MINUTE, s[4]);
            c.set(Calendar.SECOND, s[5]);
            c.set(Calendar.MILLISECOND, s[6]);
            long t = c.getTime().getTime();
            System.out.println("set " + s[0] + "-" + s[1] + "-" + s[2] + " " + s[3] + ":" + s[4] + ":" + s[5] + "."
                    + s[6] + " -> " + t + " = " + fields(c));
        }
        // The hour from AM_PM and HOUR when HOUR_OF_DAY is left alone.
        Calendar c = Calendar.getInstance(zone);
        c.setTime(new Date(1000000000000L));
        c.set(Calendar.HOUR, 3);
        c.set(Calendar.AM_PM, 1);
        System.out.println("hour 3 pm -> " + c.getTime().getTime() + " = " + fields(c));
        c.set(Calendar.AM_PM, 0);
        c.set(Calendar.HOUR, 30);
        System.out.println("hour 30 am -> " + c.getTime().getTime() + " = " + fields(c));
    }

    private static final String[] IDS = {"GMT", "GMT+5:30", "GMT-0800", "GMT+0530", "GMT+5", "GMT-123",
        "GMT+24", "GMT+5:3", "GMT+05:60", "GMT-23:59"};

    private static void ids() {
        for (int i = 0; i < IDS.length; i++) {
            TimeZone zone = TimeZone.getTimeZone(IDS[i]);
            System.out.println("zone " + IDS[i] + " -> " + zone.getID() + " " + zone.getRawOffset() / 60000
                    + " min, daylight " + zone.useDaylightTime());
        }
    }

    private static final long[] DATES = {0, -1, 951782400000L, 1000000000000L, -12219292800000L, 4102444799999L};

    private static void dates() {
        for (int i = 0; i < DATES.length; i++) {
            Date d = new Date(DATES[i]);
            System.out.println(DATES[i] + " " + d + " hash " + d.hashCode() + " " + d.equals(new Date(DATES[i]))
                    + " " + d.equals(new Date(DATES[i] + 1)));
        }
        TimeZone zone = TimeZone.getTimeZone("GMT");
        Calendar a = Calendar.getInstance(zone);
        Calendar b = Calendar.getInstance(zone);
        a.setTime(new Date(5));
        b.setTime(new Date(5));
        System.out.println("equal " + a.equals(b) + " before " + a.before(b) + " after " + a.after(b));
        b.setTime(new Date(6));
        System.out.println("equal " + a.equals(b) + " before " + a.before(b) + " after " + a.after(b)
                + " before a date " + a.before(new Date(6)));
    }

    public void run() {
        for (int i = 0; i < ZONES.length; i++) {
            TimeZone zone = TimeZone.getTimeZone(ZONES[i]);
            System.out.println("zone " + zone.getID());
            sweep(zone);
            sets(zone);
        }
        ids();
        dates();
    }
}
