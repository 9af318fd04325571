package java.util;

import com.vylo.util.FixedOffsetTimeZone;

public abstract class TimeZone {
    // Only GMT is known by name; other zones come from custom IDs. Made on
    // first use: an initialiser here would make a subclass while this class
    // is still being initialised.
    private static TimeZone[] knownZones;
    private static TimeZone gmtZone;
    private static TimeZone defaultZone;
    private static String[] availableIDs;

    public TimeZone() {
    }

    public abstract int getOffset(int era, int year, int month, int day, int dayOfWeek, int millis);

    public abstract int getRawOffset();

    public abstract boolean useDaylightTime();

    public String getID() {
        return null;
    }

    public static synchronized TimeZone getTimeZone(String ID) {
        if (ID == null) {
            throw new NullPointerException();
        }
        if (knownZones == null) {
            gmtZone = new FixedOffsetTimeZone("GMT", 0);
            knownZones = new TimeZone[] {gmtZone};
        }
        for (int i = 0; i < knownZones.length; i++) {
            if (ID.equals(knownZones[i].getID())) {
                return knownZones[i];
            }
        }
        int minutes = parseCustomOffset(ID);
        if (minutes == Integer.MIN_VALUE) {
            return gmtZone;
        }
        return new FixedOffsetTimeZone(null, minutes);
    }

    // "GMT" sign hours [[:]minutes] as signed minutes, or MIN_VALUE when
    // the ID has another shape.
    private static int parseCustomOffset(String id) {
        int length = id.length();
        if (length < 5 || !id.startsWith("GMT")) {
            return Integer.MIN_VALUE;
        }
        int colon = id.indexOf(':');
        int hoursEnd;
        int minutesStart;
        if ((colon == 5 || colon == 6) && length == colon + 3) {
            hoursEnd = colon;
            minutesStart = colon + 1;
        } else if (colon >= 0) {
            return Integer.MIN_VALUE;
        } else if (length == 7 || length == 8) {
            hoursEnd = length - 2;
            minutesStart = hoursEnd;
        } else if (length == 5 || length == 6) {
            hoursEnd = length;
            minutesStart = length;
        } else {
            return Integer.MIN_VALUE;
        }
        int hours = parseSmall(id, 4, hoursEnd);
        int minutes = minutesStart == length ? 0 : parseSmall(id, minutesStart, length);
        if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) {
            return Integer.MIN_VALUE;
        }
        char sign = id.charAt(3);
        if (sign == '+') {
            return hours * 60 + minutes;
        }
        if (sign == '-') {
            return -(hours * 60 + minutes);
        }
        return Integer.MIN_VALUE;
    }

    // The decimal number in s[start, end), or -1 when that is not one.
    private static int parseSmall(String s, int start, int end) {
        if (start >= end) {
            return -1;
        }
        int value = 0;
        for (int i = start; i < end; i++) {
            char c = s.charAt(i);
            if (c < '0' || c > '9') {
                return -1;
            }
            value = value * 10 + (c - '0');
        }
        return value;
    }

    public static synchronized TimeZone getDefault() {
        if (defaultZone == null) {
            String id = System.getProperty("com.vylo.system.timezone");
            defaultZone = getTimeZone(id == null ? "GMT" : id);
        }
        return defaultZone;
    }

    public static synchronized String[] getAvailableIDs() {
        if (availableIDs == null) {
            getTimeZone("GMT");
            String[] ids = new String[knownZones.length];
            for (int i = 0; i < ids.length; i++) {
                ids[i] = knownZones[i].getID();
            }
            availableIDs = ids;
        }
        return availableIDs;
    }
}
