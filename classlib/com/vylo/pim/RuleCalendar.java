package com.vylo.pim;

import java.util.Calendar;
import java.util.Date;

// Day arithmetic of repeat rules: days counted from 1 January 1970 (day 0)
// in the Gregorian calendar, weekdays 1 (Sunday) to 7 (Saturday), and the
// rows of a month laid out in weeks that start on Sunday.
public final class RuleCalendar {
    public static final long DAY = 86400000L;
    // The last millisecond of year 9999: no expansion goes past it.
    public static final long LAST_INSTANT = 253402300799999L;
    public static final int LAST_YEAR = 9999;
    // The first millisecond of year 1: no expansion walks from before it.
    public static final long FIRST_INSTANT = -62135596800000L;

    private final Calendar calendar = Calendar.getInstance();

    // Serial day of (day, month, year); a day past its month's end runs on
    // into the following month.
    private static long serial(int day, int month, int year) {
        long s = 365L * year + day + 31 * (month - 1);
        if (month <= 2) {
            return s + (year - 1) / 4 - 3 * ((year - 1) / 100 + 1) / 4;
        }
        return s - (4 * month + 23) / 10 + year / 4 - 3 * (year / 100 + 1) / 4;
    }

    private static final long EPOCH = serial(1, 1, 1970);

    public static int dayNumber(int day, int month, int year) {
        return (int) (serial(day, month, year) - EPOCH);
    }

    // Zeller's congruence, January and February counted as months 13 and 14
    // of the year before.
    public static int weekday(int day, int month, int year) {
        if (month <= 2) {
            month += 12;
            year--;
        }
        return (day + 26 * (month + 1) / 10 + 125 * year / 100 - year / 100 + year / 400 - 1) % 7 + 1;
    }

    public static int daysInMonth(int month, int year) {
        switch (month) {
        case 2:
            return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
        case 4: case 6: case 9: case 11:
            return 30;
        case 1: case 3: case 5: case 7: case 8: case 10: case 12:
            return 31;
        default:
            throw new IllegalArgumentException("Field value is invalid");
        }
    }

    // The row of a day in its month, for a month whose 1st falls on firstWeekday.
    public static int row(int firstWeekday, int day) {
        return (firstWeekday + day - 2) / 7 + 1;
    }

    // {year, month 1-12, day} of an instant in the default time zone.
    public int[] dateOf(long millis) {
        calendar.setTime(new Date(millis));
        return new int[] {calendar.get(Calendar.YEAR), calendar.get(Calendar.MONTH) + 1,
            calendar.get(Calendar.DAY_OF_MONTH)};
    }

    public int yearOf(long millis) {
        return dateOf(millis)[0];
    }
}
