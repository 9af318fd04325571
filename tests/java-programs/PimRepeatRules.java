import java.util.Calendar;
import java.util.Date;
import java.util.Enumeration;
import java.util.TimeZone;

import javax.microedition.pim.RepeatRule;

import com.vylo.pim.RepeatDates;

// Repeat rules: field checks against the store's event list, expansions
// against hand-computed dates, unbounded windows, and equality.
public class PimRepeatRules implements Runnable {
    static final long DAY = 86400000L;
    // Monday 2007-08-06 12:00 UTC.
    static final long MONDAY = 1186401600000L;
    static final Calendar utc = Calendar.getInstance(TimeZone.getTimeZone("GMT"));

    public void run() {
        try {
            fieldChecks();
            expansions();
            unbounded();
            equality();
        } catch (RuntimeException e) {
            System.out.println("unexpected: " + e);
        }
    }

    static String describe(Throwable e) {
        String s = e.getClass().getName();
        return s.substring(s.lastIndexOf('.') + 1) + ": " + e.getMessage();
    }

    static String two(int n) {
        return n < 10 ? "0" + n : "" + n;
    }

    static String date(long t) {
        utc.setTime(new Date(t));
        String s = utc.get(Calendar.YEAR) + "-" + two(utc.get(Calendar.MONTH) + 1) + "-" + two(utc.get(Calendar.DAY_OF_MONTH));
        int hour = utc.get(Calendar.HOUR_OF_DAY);
        return hour == 12 ? s : s + " " + two(hour) + ":" + two(utc.get(Calendar.MINUTE));
    }

    static String dates(Enumeration e) {
        StringBuffer s = new StringBuffer("[");
        for (boolean first = true; e.hasMoreElements(); first = false) {
            s.append(first ? "" : " ").append(date(((Date) e.nextElement()).getTime()));
        }
        return s.append("]").toString();
    }

    static String ints(int[] values) {
        StringBuffer s = new StringBuffer("[");
        for (int i = 0; i < values.length; i++) {
            s.append(i == 0 ? "" : " ").append(values[i]);
        }
        return s.append("]").toString();
    }

    static RepeatRule rule(int frequency, int interval, int count) {
        RepeatRule r = new RepeatRule();
        r.setInt(RepeatRule.FREQUENCY, frequency);
        if (interval > 0) {
            r.setInt(RepeatRule.INTERVAL, interval);
        }
        if (count > 0) {
            r.setInt(RepeatRule.COUNT, count);
        }
        return r;
    }

    static void fieldChecks() {
        RepeatRule r = new RepeatRule();
        String[] cases = {"setInt(DAY_IN_MONTH, 0)", "setInt(FREQUENCY, 5)", "setInt(END, 1)", "getDate(COUNT)",
            "getInt(COUNT) of a new rule", "setInt(WEEK_IN_MONTH, LAST)", "setInt(DAY_IN_YEAR, 1)",
            "setInt(DAY_IN_WEEK, 0x200)", "setInt(MONTH_IN_YEAR, JUNE | 1)", "getInt(7)",
            "getInt(INTERVAL) after FREQUENCY WEEKLY", "getFields after FREQUENCY WEEKLY",
            "getFields after COUNT, END, MONTH_IN_YEAR and INTERVAL", "getDate(END)"};
        for (int i = 0; i < cases.length; i++) {
            String result = "done";
            try {
                switch (i) {
                case 0: r.setInt(RepeatRule.DAY_IN_MONTH, 0); break;
                case 1: r.setInt(RepeatRule.FREQUENCY, 5); break;
                case 2: r.setInt(RepeatRule.END, 1); break;
                case 3: r.getDate(RepeatRule.COUNT); break;
                case 4: r.getInt(RepeatRule.COUNT); break;
                case 5: r.setInt(RepeatRule.WEEK_IN_MONTH, RepeatRule.LAST); break;
                case 6: r.setInt(RepeatRule.DAY_IN_YEAR, 1); break;
                case 7: r.setInt(RepeatRule.DAY_IN_WEEK, 0x200); break;
                case 8: r.setInt(RepeatRule.MONTH_IN_YEAR, RepeatRule.JUNE | 1); break;
                case 9: r.getInt(7); break;
                case 10: r.setInt(RepeatRule.FREQUENCY, RepeatRule.WEEKLY); result = "" + r.getInt(RepeatRule.INTERVAL); break;
                case 11: result = ints(r.getFields()); break;
                case 12: r.setInt(RepeatRule.COUNT, 4); r.setDate(RepeatRule.END, MONDAY);
                         r.setInt(RepeatRule.MONTH_IN_YEAR, RepeatRule.JUNE); r.setInt(RepeatRule.INTERVAL, 2);
                         result = ints(r.getFields()); break;
                default: result = date(r.getDate(RepeatRule.END)); break;
                }
            } catch (RuntimeException e) {
                result = describe(e);
            }
            System.out.println(cases[i] + ": " + result);
        }
    }

    // {label, rule, start, subset beginning, subset end}
    static void expansions() {
        RepeatRule excepted = rule(RepeatRule.DAILY, 0, 3);
        excepted.addExceptDate(MONDAY + DAY);
        excepted.addExceptDate(MONDAY + 2 * DAY - 3 * 3600000L);
        RepeatRule mondayFriday = rule(RepeatRule.WEEKLY, 0, 0);
        mondayFriday.setInt(RepeatRule.DAY_IN_WEEK, RepeatRule.MONDAY | RepeatRule.FRIDAY);
        RepeatRule the31st = rule(RepeatRule.MONTHLY, 0, 0);
        the31st.setInt(RepeatRule.DAY_IN_MONTH, 31);
        RepeatRule june15 = rule(RepeatRule.YEARLY, 2, 0);
        june15.setInt(RepeatRule.MONTH_IN_YEAR, RepeatRule.JUNE);
        june15.setInt(RepeatRule.DAY_IN_MONTH, 15);
        RepeatRule ended = rule(RepeatRule.DAILY, 0, 0);
        ended.setDate(RepeatRule.END, MONDAY + 2 * DAY + 1);
        long jan31 = MONDAY - 187 * DAY;
        Object[][] cases = {
            {"daily every 3rd day from a Monday", rule(RepeatRule.DAILY, 3, 0), new long[] {MONDAY, 0, MONDAY + 9 * DAY}},
            {"the same from Friday", rule(RepeatRule.DAILY, 3, 0), new long[] {MONDAY, MONDAY + 4 * DAY, MONDAY + 9 * DAY}},
            {"5 daily from after the 3rd", rule(RepeatRule.DAILY, 0, 5), new long[] {MONDAY, MONDAY + 2 * DAY + 1, MONDAY + 30 * DAY}},
            {"3 daily less Tuesday 12:00 and Wednesday 09:00", excepted, new long[] {MONDAY, 0, MONDAY + 30 * DAY}},
            {"daily until Wednesday", ended, new long[] {MONDAY, 0, Long.MAX_VALUE}},
            {"without a frequency", new RepeatRule(), new long[] {MONDAY, 0, MONDAY + DAY}},
            {"weekly, no day given", rule(RepeatRule.WEEKLY, 0, 0), new long[] {MONDAY, 0, MONDAY + 3 * DAY}},
            {"weekly, interval 7", rule(RepeatRule.WEEKLY, 7, 0), new long[] {MONDAY, 0, MONDAY + 60 * DAY}},
            {"weekly on Monday and Friday", mondayFriday, new long[] {MONDAY, 0, MONDAY + 11 * DAY}},
            {"monthly on the 31st from 2007-01-31", the31st, new long[] {jan31, 0, jan31 + 150 * DAY}},
            {"every 2nd year on 15 June", june15, new long[] {MONDAY - 60 * DAY, 0, MONDAY + 1500 * DAY}},
        };
        for (int i = 0; i < cases.length; i++) {
            long[] w = (long[]) cases[i][2];
            String result;
            try {
                result = dates(((RepeatRule) cases[i][1]).dates(w[0], w[1], w[2]));
            } catch (RuntimeException e) {
                result = describe(e);
            }
            System.out.println(cases[i][0] + ": " + result);
        }
        String[] refused = {"a subset beginning after its end", "an end before the start"};
        for (int i = 0; i < refused.length; i++) {
            try {
                if (i == 0) {
                    rule(RepeatRule.DAILY, 0, 0).dates(MONDAY, MONDAY + 2 * DAY, MONDAY + DAY);
                } else {
                    ended.dates(MONDAY + 3 * DAY, 0, Long.MAX_VALUE);
                }
                System.out.println(refused[i] + ": accepted");
            } catch (RuntimeException e) {
                System.out.println(refused[i] + ": " + describe(e));
            }
        }
        RepeatRule daily = rule(RepeatRule.DAILY, 0, 0);
        Enumeration first = daily.dates(MONDAY, 0, MONDAY + DAY);
        Enumeration second = daily.dates(MONDAY, MONDAY + 5 * DAY, MONDAY + 6 * DAY);
        System.out.println("two calls on one rule: " + dates(first) + " " + dates(second));
        // Week-in-month values the store does not offer, through the expansion itself.
        long aug1 = MONDAY - 5 * DAY;
        System.out.println("monthly on the first Monday from 2007-08-01: "
            + dates(new RepeatDates(RepeatRule.MONTHLY, 0, 1, 0, RepeatRule.MONDAY, RepeatRule.FIRST, 0, 0,
                new long[0], aug1, aug1, aug1 + 75 * DAY)));
        System.out.println("monthly on the last Sunday from 2007-08-01: "
            + dates(new RepeatDates(RepeatRule.MONTHLY, 0, 1, 0, RepeatRule.SUNDAY, RepeatRule.LAST, 0, 0,
                new long[0], aug1, aug1, aug1 + 100 * DAY)));
    }

    // Rules without a count or an end over the widest window.
    static void unbounded() {
        Enumeration e = rule(RepeatRule.DAILY, 0, 0).dates(MONDAY, 0, Long.MAX_VALUE);
        long previous = MONDAY - DAY;
        int inOrder = 0;
        for (int i = 0; i < 10000 && e.hasMoreElements(); i++) {
            long t = ((Date) e.nextElement()).getTime();
            if (t == previous + DAY) {
                inOrder++;
            }
            previous = t;
        }
        System.out.println("daily to the end of time: " + inOrder + " dates a day apart, the last " + date(previous));
        String[] cases = {"every 2^31-1 days", "daily from 9999-12-30 23:00", "weekly, interval 7, from 9989-12-23"};
        for (int i = 0; i < cases.length; i++) {
            Enumeration d;
            long start9999 = 253402210800000L;
            switch (i) {
            case 0: d = rule(RepeatRule.DAILY, Integer.MAX_VALUE, 0).dates(MONDAY, 0, Long.MAX_VALUE); break;
            case 1: d = rule(RepeatRule.DAILY, 0, 0).dates(start9999, 0, Long.MAX_VALUE); break;
            default: d = rule(RepeatRule.WEEKLY, 7, 0).dates(253086000000000L, 0, Long.MAX_VALUE); break;
            }
            System.out.println(cases[i] + ": " + dates(d));
        }
    }

    static void equality() {
        RepeatRule a = rule(RepeatRule.WEEKLY, 2, 10);
        a.setDate(RepeatRule.END, MONDAY);
        a.addExceptDate(MONDAY + DAY);
        a.addExceptDate(MONDAY + 2 * DAY);
        RepeatRule b = rule(RepeatRule.WEEKLY, 2, 10);
        b.setDate(RepeatRule.END, MONDAY + 3600000L);
        b.addExceptDate(MONDAY + 2 * DAY - 3600000L);
        b.addExceptDate(MONDAY + DAY + 3600000L);
        RepeatRule c = rule(RepeatRule.WEEKLY, 2, 10);
        c.setDate(RepeatRule.END, MONDAY);
        c.addExceptDate(MONDAY + DAY);
        c.addExceptDate(MONDAY + DAY);
        RepeatRule d = rule(RepeatRule.WEEKLY, 0, 10);
        d.setDate(RepeatRule.END, MONDAY);
        d.addExceptDate(MONDAY + DAY);
        d.addExceptDate(MONDAY + 2 * DAY);
        Object[][] cases = {
            {"same days, other times and order", a, b},
            {"Tuesday twice against Tuesday and Wednesday", c, a},
            {"interval 2 given against interval 1 by default", a, d},
            {"two empty rules", new RepeatRule(), new RepeatRule()},
            {"a rule and a string", a, "W2"},
        };
        for (int i = 0; i < cases.length; i++) {
            System.out.println("equal, " + cases[i][0] + ": " + cases[i][1].equals(cases[i][2]));
        }
        a.removeExceptDate(MONDAY + DAY);
        System.out.println("exception dates after removing Tuesday: " + dates(a.getExceptDates()));
    }
}
