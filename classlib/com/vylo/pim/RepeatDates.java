package com.vylo.pim;

import java.util.Date;
import java.util.Enumeration;
import java.util.NoSuchElementException;

// The occurrences of a repeat rule in a window, made as they are read: a
// rule without a count may repeat until the end of year 9999, and a wide
// window must cost neither that walk nor the heap it would fill. Dates come
// in the order the rule's expansion visits them; occurrences before the
// window still use up the count, exception dates do not.
public final class RepeatDates implements Enumeration {
    public static final int DAILY = 0x10;
    public static final int WEEKLY = 0x11;
    public static final int MONTHLY = 0x12;
    public static final int YEARLY = 0x13;

    private static final int BY_DAY = 1;
    private static final int BY_ROW = 2;

    private final RuleCalendar calendar = new RuleCalendar();
    private final int frequency;
    private final int interval;
    private final int dayInMonth;
    private final int dayInYear;
    private final int[] weekdays;
    private final int[] weekEntries;
    private final int[] months;
    private final long[] exceptDates;
    private final long startDate;
    private final long subsetBeginning;
    private final long subsetEnding;
    private final long timeOfDay;
    private final boolean counted;
    private int remaining;
    private final int expansion;

    // Where the walk stands: the daily walk's next occurrence, or the next year to expand.
    private long nextDaily;
    private int year;
    private final int lastYear;
    private boolean finished;
    // Dates of the year expanded last that the reader has not taken yet.
    private long[] pending = new long[16];
    private int pendingStart;
    private int pendingEnd;

    // The window must already be checked and clipped to the rule's end:
    // startDate <= subsetEnding and subsetBeginning >= startDate.
    public RepeatDates(int frequency, int count, int interval, int monthInYear, int dayInWeek, int weekInMonth,
            int dayInMonth, int dayInYear, long[] exceptDates, long startDate, long subsetBeginning,
            long subsetEnding) {
        this.frequency = frequency;
        this.interval = interval > 0 ? interval : 1;
        this.dayInMonth = dayInMonth;
        this.dayInYear = dayInYear;
        this.exceptDates = exceptDates;
        this.startDate = startDate;
        this.subsetBeginning = subsetBeginning;
        this.subsetEnding = Math.min(subsetEnding, RuleCalendar.LAST_INSTANT);
        this.timeOfDay = startDate - startDate / RuleCalendar.DAY * RuleCalendar.DAY;
        this.counted = count > 0;
        this.remaining = count;
        weekdays = weekdayList(dayInWeek);
        weekEntries = weekList(frequency, this.interval, weekInMonth);
        months = monthList(frequency, this.interval, monthInYear);
        if ((dayInMonth != 0 || dayInYear != 0) && (frequency == MONTHLY || frequency == YEARLY)) {
            expansion = BY_DAY;
        } else if (frequency == DAILY || frequency == 0) {
            expansion = 0;
        } else {
            expansion = BY_ROW;
        }
        lastYear = Math.min(calendar.yearOf(this.subsetEnding), RuleCalendar.LAST_YEAR);
        if (startDate > this.subsetEnding) {
            finished = true;
        }
        year = calendar.yearOf(Math.max(startDate, RuleCalendar.FIRST_INSTANT));
        nextDaily = startDate;
        skipToWindow();
    }

    // Without a count nothing before the window matters, so the walk may
    // start at the window instead of at the start date. Nothing is walked
    // before year 1 either: a start date far in the past must not cost a
    // walk of millions of years.
    private void skipToWindow() {
        long target = RuleCalendar.FIRST_INSTANT;
        if (!counted && subsetBeginning > target) {
            target = subsetBeginning;
        }
        if (finished || target <= startDate) {
            return;
        }
        if (expansion == 0) {
            // The first occurrence at or after target, without forming target - startDate.
            long step = interval * RuleCalendar.DAY;
            long behind = (target % step - startDate % step) % step;
            if (behind < 0) {
                behind += step;
            }
            nextDaily = behind == 0 ? target : target - behind + step;
        } else {
            int yearStep = frequency == YEARLY ? interval : 1;
            int targetYear = calendar.yearOf(target) - 1;
            if (targetYear > year) {
                year += (targetYear - year) / yearStep * yearStep;
            }
        }
    }

    static int[] weekdayList(int dayInWeek) {
        int n = 0;
        int[] all = new int[7];
        for (int w = 1; w <= 7; w++) {
            if (dayInWeek == 0 || (dayInWeek & (0x10000 >> (w - 1))) != 0) {
                all[n++] = w;
            }
        }
        return trim(all, n);
    }

    // Week entries: rows 1 to 5, or 0 (last) down to -4 (fifth last).
    static int[] weekList(int frequency, int interval, int weekInMonth) {
        if (frequency == WEEKLY || weekInMonth == 0) {
            int s = frequency == WEEKLY ? interval : 1;
            int[] rows = new int[6 / s];
            for (int i = 0; i < rows.length; i++) {
                rows[i] = 1 + i * s;
            }
            return rows;
        }
        int[] entries = new int[10];
        int n = 0;
        for (int bit = 0; bit < 10; bit++) {
            if ((weekInMonth & (1 << bit)) != 0) {
                entries[n++] = bit < 5 ? bit + 1 : 5 - bit;
            }
        }
        return trim(entries, n);
    }

    static int[] monthList(int frequency, int interval, int monthInYear) {
        int[] list = new int[12];
        int n = 0;
        if (frequency == MONTHLY || monthInYear == 0) {
            int s = frequency == MONTHLY ? interval : 1;
            for (int m = 1; m <= 12 && n < 12 / s; m += s) {
                list[n++] = m;
            }
        } else {
            for (int m = 1; m <= 12; m++) {
                if ((monthInYear & (0x20000 << (m - 1))) != 0) {
                    list[n++] = m;
                }
            }
        }
        return trim(list, n);
    }

    private static int[] trim(int[] values, int n) {
        int[] out = new int[n];
        System.arraycopy(values, 0, out, 0, n);
        return out;
    }

    private static boolean holds(int[] values, int value) {
        for (int i = 0; i < values.length; i++) {
            if (values[i] == value) {
                return true;
            }
        }
        return false;
    }

    // Whether row r is selected in a month of `rows` rows.
    private boolean rowSelected(int r, int rows) {
        for (int i = 0; i < weekEntries.length; i++) {
            int e = weekEntries[i];
            if (e == r || rows + e == r) {
                return true;
            }
        }
        return false;
    }

    // ---------------------------------------------------------------- emitting

    private boolean isExcepted(long t) {
        for (int i = 0; i < exceptDates.length; i++) {
            if (exceptDates[i] == t) {
                return true;
            }
        }
        return false;
    }

    private void emit(long t) {
        if (finished || t < startDate) {
            return;
        }
        if (t > subsetEnding) {
            finished = true;
            return;
        }
        if (isExcepted(t)) {
            return;
        }
        if (t >= subsetBeginning) {
            if (pendingEnd == pending.length) {
                long[] grown = new long[pending.length * 2];
                System.arraycopy(pending, 0, grown, 0, pendingEnd);
                pending = grown;
            }
            pending[pendingEnd++] = t;
        }
        if (counted && --remaining == 0) {
            finished = true;
        }
    }

    private void emitDay(int dayNumber) {
        emit(dayNumber * RuleCalendar.DAY + timeOfDay);
    }

    // ---------------------------------------------------------------- expansions

    // Expands one more step of the walk into pending.
    private void expandMore() {
        if (expansion == 0) {
            long t = nextDaily;
            if (t > subsetEnding) {
                finished = true;
                return;
            }
            nextDaily = t + interval * RuleCalendar.DAY;
            emit(t);
            return;
        }
        if (year > lastYear) {
            finished = true;
            return;
        }
        if (expansion == BY_DAY) {
            expandByDay(year);
        } else {
            expandByRow(year);
        }
        year += frequency == YEARLY ? interval : 1;
    }

    private void expandByDay(int y) {
        int l = frequency == YEARLY && dayInYear != 0 ? RuleCalendar.dayNumber(1, 1, y) + dayInYear - 1 : 0;
        if (dayInMonth == 0) {
            byDayCandidate(l);
            return;
        }
        for (int i = 0; i < months.length; i++) {
            int c = RuleCalendar.dayNumber(dayInMonth, months[i], y);
            if (dayInYear == 0 || c == l) {
                byDayCandidate(c);
            }
        }
    }

    private void byDayCandidate(int c) {
        int[] date = calendar.dateOf(c * RuleCalendar.DAY);
        int w = RuleCalendar.weekday(date[2], date[1], date[0]);
        int first = RuleCalendar.weekday(1, date[1], date[0]);
        int rows = RuleCalendar.row(first, RuleCalendar.daysInMonth(date[1], date[0]));
        if (holds(weekdays, w) && rowSelected(RuleCalendar.row(first, date[2]), rows) && holds(months, date[1])) {
            emitDay(c);
        }
    }

    private void expandByRow(int y) {
        for (int i = 0; i < months.length && !finished; i++) {
            int m = months[i];
            int w1 = RuleCalendar.weekday(1, m, y);
            int days = RuleCalendar.daysInMonth(m, y);
            int rows = RuleCalendar.row(w1, days);
            for (int r = 1; r <= rows; r++) {
                if (!rowSelected(r, rows)) {
                    continue;
                }
                for (int j = 0; j < weekdays.length; j++) {
                    int w = weekdays[j];
                    int day = r == 1 ? w - w1 + 1 : (8 - w1) + 7 * (r - 2) + w;
                    if (day >= 1 && day <= days) {
                        emitDay(RuleCalendar.dayNumber(day, m, y));
                    }
                }
            }
        }
    }

    // ---------------------------------------------------------------- enumeration

    public boolean hasMoreElements() {
        while (pendingStart == pendingEnd && !finished) {
            pendingStart = 0;
            pendingEnd = 0;
            expandMore();
        }
        return pendingStart < pendingEnd;
    }

    public Object nextElement() {
        if (!hasMoreElements()) {
            throw new NoSuchElementException();
        }
        return new Date(pending[pendingStart++]);
    }
}
