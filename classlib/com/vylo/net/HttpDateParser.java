package com.vylo.net;

// The dates of HTTP headers (RFC 1123, RFC 850, asctime and many looser
// variants) to milliseconds since 1970-01-01 00:00 GMT. A lenient scanner
// of numbers, words and separators; every failure is an
// IllegalArgumentException without message, which callers turn into their
// default value.
public final class HttpDateParser {
    private static final int UNSET = -1;

    // Scanned from the last entry to the first, so a prefix finds the later
    // word ("Ma" is May, "Ju" is July).
    private static final String[] WORDS = {
        "AM", "PM",
        "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
        "January", "February", "March", "April", "May", "June",
        "July", "August", "September", "October", "November", "December",
        "GMT", "UT", "UTC", "EST", "EDT", "CST", "CDT", "MST", "MDT", "PST", "PDT"};
    // 0 ignored, 1 PM, 14 AM, 2..13 month + 2, 10000 + minutes west of GMT.
    private static final int[] CODES = {
        14, 1,
        0, 0, 0, 0, 0, 0, 0,
        2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
        10000, 10000, 10000, 10300, 10240, 10360, 10300, 10420, 10360, 10480, 10420};
    private static final int[] DAYS_BEFORE = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    private static final int[] DAYS_BEFORE_LEAP = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    // Longer numbers are no part of a date, and would overflow.
    private static final int MAX_DIGITS = 9;

    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int millisecond;
    // Subtracted from the local value.
    int zoneOffset;

    public static long parse(String text) {
        HttpDateParser p = new HttpDateParser();
        p.parseFields(text);
        return p.toMillis();
    }

    public void parseFields(String text) {
        if (text == null) {
            throw new IllegalArgumentException();
        }
        year = month = day = hour = minute = second = UNSET;
        int zone = UNSET;
        boolean zoneSet = false;
        char separator = 0;
        int length = text.length();
        int i = 0;
        while (i < length) {
            char c = text.charAt(i);
            if (c <= ' ' || c == ',') {
                i++;
            } else if (c == '(') {
                int depth = 1;
                i++;
                while (i < length && depth > 0) {
                    char d = text.charAt(i++);
                    if (d == '(') {
                        depth++;
                    } else if (d == ')') {
                        depth--;
                    }
                }
            } else if (c >= '0' && c <= '9') {
                int start = i;
                int n = 0;
                while (i < length && text.charAt(i) >= '0' && text.charAt(i) <= '9') {
                    if (i - start == MAX_DIGITS) {
                        throw new IllegalArgumentException();
                    }
                    n = n * 10 + (text.charAt(i) - '0');
                    i++;
                }
                boolean more = i < length;
                char next = more ? text.charAt(i) : text.charAt(i - 1);
                if (separator == '+' || separator == '-' && year != UNSET) {
                    int minutes = n < 24 ? n * 60 : n % 100 + n / 100 * 60;
                    if (separator == '+') {
                        minutes = -minutes;
                    }
                    if (zoneSet && zone != 0) {
                        throw new IllegalArgumentException();
                    }
                    zone = minutes;
                    zoneSet = true;
                } else if (n >= 70) {
                    if (year != UNSET || more && !(next <= ' ' || next == ',' || next == '/')) {
                        throw new IllegalArgumentException();
                    }
                    year = n < 100 ? n + 1900 : n;
                } else if (next == ':') {
                    if (hour == UNSET) {
                        hour = (byte) n;
                    } else if (minute == UNSET) {
                        minute = (byte) n;
                    } else {
                        throw new IllegalArgumentException();
                    }
                } else if (next == '/') {
                    if (month == UNSET) {
                        month = (byte) (n - 1);
                    } else if (day == UNSET) {
                        day = (byte) n;
                    } else {
                        throw new IllegalArgumentException();
                    }
                } else {
                    if (more && !(next == ',' || next == '-' || next <= ' ')) {
                        throw new IllegalArgumentException();
                    }
                    if (hour != UNSET && minute == UNSET) {
                        minute = (byte) n;
                    } else if (minute != UNSET && second == UNSET) {
                        second = (byte) n;
                    } else if (day == UNSET) {
                        day = (byte) n;
                    } else {
                        throw new IllegalArgumentException();
                    }
                }
                separator = 0;
            } else if (c == '/' || c == ':' || c == '+' || c == '-') {
                separator = c;
                i++;
            } else {
                int start = i++;
                while (i < length && isLetter(text.charAt(i))) {
                    i++;
                }
                if (i - start < 2) {
                    throw new IllegalArgumentException();
                }
                int code = lookUp(text.substring(start, i));
                if (code == 1 || code == 14) {
                    if (hour < 1 || hour > 12) {
                        throw new IllegalArgumentException();
                    }
                    if (code == 1 && hour < 12) {
                        hour += 12;
                    } else if (code == 14 && hour == 12) {
                        hour = 0;
                    }
                } else if (code >= 2 && code <= 13) {
                    if (month != UNSET) {
                        throw new IllegalArgumentException();
                    }
                    month = code - 2;
                } else if (code >= 10000) {
                    zone = code - 10000;
                    zoneSet = true;
                }
                separator = 0;
            }
        }
        // A month out of range ("13/1/2000") would index the day tables.
        if (year < 1583 || month < 0 || month > 11 || day == UNSET) {
            throw new IllegalArgumentException();
        }
        if (hour == UNSET) {
            hour = 0;
        }
        if (minute == UNSET) {
            minute = 0;
        }
        if (second == UNSET) {
            second = 0;
        }
        millisecond = 0;
        zoneOffset = -(zoneSet ? zone : 0) * 60 * 1000;
    }

    private static boolean isLetter(char c) {
        return c >= 'A' && c <= 'Z' || c >= 'a' && c <= 'z';
    }

    private static int lookUp(String word) {
        String lower = word.toLowerCase();
        for (int i = WORDS.length - 1; i >= 0; i--) {
            if (WORDS[i].toLowerCase().startsWith(lower)) {
                return CODES[i];
            }
        }
        throw new IllegalArgumentException();
    }

    public long toMillis() {
        long days = dayNumber(year, month, day) - 2440588L;
        return days * 86400000L + ((hour * 60 + minute) * 60 + second) * 1000L + millisecond - zoneOffset;
    }

    static long dayNumber(int year, int month, int day) {
        long y = year - 1;
        boolean leap = year % 4 == 0 && year % 100 != 0 || year % 400 == 0;
        int[] before = leap ? DAYS_BEFORE_LEAP : DAYS_BEFORE;
        return 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) + 2 + 1721423 + before[month] + day;
    }

    static long floorDiv(long a, long b) {
        long q = a / b;
        return q * b > a ? q - 1 : q;
    }
}
