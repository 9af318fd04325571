package com.vylo.util;

import java.util.Calendar;
import java.util.TimeZone;

// The Julian calendar up to 1582-10-04, the Gregorian one from 1582-10-15,
// in a zone of fixed offset.
public final class GregorianCalendar extends Calendar {
    private static final long DAY_MS = 86400000L;
    // Day numbers shifted by this are non-negative over the years the
    // arithmetic serves, so its divisions all truncate as floors.
    private static final long DAY_SHIFT = 149414157893L;
    private static final long FIRST_GREGORIAN_SHIFTED = 149414016465L;

    public GregorianCalendar() {
    }

    // Sets YEAR, MONTH, DATE and DAY_OF_WEEK from the local time t; returns
    // the ms of the day.
    private int setDate(long t) {
        long days = t >= 0 ? t / DAY_MS : (t + 1) / DAY_MS - 1;
        int msOfDay = (int) (t - days * DAY_MS);
        fields[DAY_OF_WEEK] = (int) ((days + DAY_SHIFT + 4) % 7) + 1;
        long shifted = days + DAY_SHIFT;
        long century;
        long v;
        if (shifted > FIRST_GREGORIAN_SHIFTED) {
            long a = 4 * shifted;
            century = a / 146097 - 4090801;
            v = (a % 146097) / 4;
        } else {
            v = days + 149414121370L;
            century = -4090716;
        }
        long f = 4 * v + 3;
        long y = f / 1461;
        long g = (f % 1461) / 4;
        long h = 5 * g + 2;
        long m = h / 153;
        fields[DATE] = (int) ((h % 153) / 5 + 1);
        long month = m + 2;
        if (month >= 12) {
            month = m - 10;
            y++;
        }
        fields[YEAR] = (int) (y + 100 * century);
        fields[MONTH] = (int) month;
        return msOfDay;
    }

    protected void computeFields() {
        TimeZone zone = getTimeZone();
        int raw = zone.getRawOffset();
        int ms = setDate(time + raw);
        int offset = zone.getOffset(1, fields[YEAR], fields[MONTH], fields[DATE], fields[DAY_OF_WEEK], ms);
        ms += offset - raw;
        if (ms < 0 || ms >= DAY_MS) {
            ms = setDate(time + offset);
        }
        fields[MILLISECOND] = ms % 1000;
        fields[SECOND] = (ms / 1000) % 60;
        fields[MINUTE] = (ms / 60000) % 60;
        int hourOfDay = ms / 3600000;
        fields[HOUR_OF_DAY] = hourOfDay;
        fields[AM_PM] = hourOfDay / 12;
        fields[HOUR] = hourOfDay % 12;
    }

    protected void computeTime() {
        long y = fields[YEAR];
        int m = fields[MONTH];
        if (m < 2) {
            m += 12;
            y--;
        }
        long quarterDays = 1461 * y;
        long d = (quarterDays >= 0 ? quarterDays / 4 : (quarterDays - 3) / 4) + (153 * (m - 2) + 2) / 5
                + fields[DATE] + 36522;
        if (d > 614565) {
            long leapsDropped = 3 * (y / 100) - 5;
            d -= leapsDropped >= 0 ? leapsDropped / 4 : (leapsDropped - 3) / 4;
        }
        int hour;
        if (isSet[HOUR_OF_DAY]) {
            hour = fields[HOUR_OF_DAY];
        } else if (isSet[HOUR] || isSet[AM_PM]) {
            hour = fields[AM_PM] * 12 + fields[HOUR];
        } else {
            hour = fields[HOUR_OF_DAY];
        }
        isSet[AM_PM] = false;
        isSet[HOUR] = false;
        isSet[HOUR_OF_DAY] = false;
        // In 64 bits: out-of-range fields roll over, and from about 596
        // hours on a 32-bit sum would wrap.
        long ms = (((long) hour * 60 + fields[MINUTE]) * 60 + fields[SECOND]) * 1000 + fields[MILLISECOND];
        long local = (d - 755993) * DAY_MS + ms;
        int msOfDay = setDate(local);
        time = local - getTimeZone().getOffset(1, fields[YEAR], fields[MONTH], fields[DATE], fields[DAY_OF_WEEK],
                msOfDay);
    }
}
