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
}
