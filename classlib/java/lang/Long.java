package java.lang;

public final class Long {
    public static final long MIN_VALUE = 0x8000000000000000L;
    public static final long MAX_VALUE = 0x7fffffffffffffffL;

    private final long value;

    public Long(long value) {
        this.value = value;
    }

    public long longValue() {
        return value;
    }

    public float floatValue() {
        return value;
    }

    public double doubleValue() {
        return value;
    }

    public int hashCode() {
        return (int) (value ^ (value >>> 32));
    }

    public boolean equals(Object obj) {
        return obj instanceof Long && ((Long) obj).value == value;
    }

    public String toString() {
        return toString(value, 10);
    }

    public static String toString(long l) {
        return toString(l, 10);
    }

    public static String toString(long l, int radix) {
        if (radix < 2 || radix > 36) {
            radix = 10;
        }
        char[] buf = new char[65];
        int pos = 65;
        boolean negative = l < 0;
        if (!negative) {
            l = -l;
        }
        do {
            buf[--pos] = Character.forDigit((int) -(l % radix), radix);
            l /= radix;
        } while (l != 0);
        if (negative) {
            buf[--pos] = '-';
        }
        return new String(buf, pos, 65 - pos);
    }

    public static long parseLong(String s) {
        return parseLong(s, 10);
    }

    // Accumulated negatively, so MIN_VALUE parses without overflow.
    public static long parseLong(String s, int radix) {
        if (s == null || radix < 2 || radix > 36 || s.length() == 0) {
            throw new NumberFormatException(s);
        }
        int i = 0;
        int length = s.length();
        long limit = -MAX_VALUE;
        boolean negative = s.charAt(0) == '-';
        if (negative) {
            limit = MIN_VALUE;
            i = 1;
            if (length == 1) {
                throw new NumberFormatException(s);
            }
        }
        long multmin = limit / radix;
        long result = 0;
        for (; i < length; i++) {
            int d = Character.digit(s.charAt(i), radix);
            if (d < 0 || result < multmin) {
                throw new NumberFormatException(s);
            }
            result *= radix;
            if (result < limit + d) {
                throw new NumberFormatException(s);
            }
            result -= d;
        }
        return negative ? result : -result;
    }
}
