package com.vylo.util;

import java.util.TimeZone;

// A zone a fixed number of minutes from GMT, without daylight saving.
public final class FixedOffsetTimeZone extends TimeZone {
    private static final byte[] MONTH_LENGTHS = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    private static final int DAY_MS = 86400000;

    // Null for a zone made from a custom ID; getID spells the offset then.
    private String ID;
    private int offsetMinutes;

    public FixedOffsetTimeZone(String id, int offsetMinutes) {
        ID = id;
        this.offsetMinutes = offsetMinutes;
    }

    // The year takes any value and February always has 29 days: the offset
    // is the same every day.
    public int getOffset(int era, int year, int month, int day, int dayOfWeek, int millis) {
        if (month < 0 || month > 11) {
            throw new IllegalArgumentException("Illegal month " + month);
        }
        if ((era != 0 && era != 1) || day < 1 || day > MONTH_LENGTHS[month] || dayOfWeek < 1 || dayOfWeek > 7
                || millis < 0 || millis >= DAY_MS) {
            throw new IllegalArgumentException();
        }
        return getRawOffset();
    }

    public int getRawOffset() {
        return offsetMinutes * 60000;
    }

    public boolean useDaylightTime() {
        return false;
    }

    public String getID() {
        if (ID != null) {
            return ID;
        }
        int minutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        StringBuffer out = new StringBuffer(9).append("GMT").append(offsetMinutes < 0 ? '-' : '+');
        appendTwoDigits(out, minutes / 60);
        out.append(':');
        appendTwoDigits(out, minutes % 60);
        return out.toString();
    }

    private static void appendTwoDigits(StringBuffer out, int value) {
        out.append((char) ('0' + value / 10)).append((char) ('0' + value % 10));
    }
}
