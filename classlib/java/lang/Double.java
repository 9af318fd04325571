package java.lang;

import com.vylo.lang.DecimalConversion;

public final class Double {
    public static final double POSITIVE_INFINITY = 1.0 / 0.0;
    public static final double NEGATIVE_INFINITY = -1.0 / 0.0;
    public static final double NaN = 0.0d / 0.0;
    public static final double MAX_VALUE = 1.7976931348623157e+308;
    public static final double MIN_VALUE = 4.9e-324;

    // The bits, so that equality and the hash see NaNs and zeros apart.
    private final long bits;

    public Double(double value) {
        bits = doubleToRawLongBits(value);
    }

    public static String toString(double d) {
        long b = doubleToRawLongBits(d);
        int field = (int) (b >>> 52) & 0x7FF;
        long fraction = b & 0xFFFFFFFFFFFFFL;
        long mantissa = field == 0 ? fraction : fraction | 0x10000000000000L;
        int exponent = field == 0 ? -1074 : field - 1075;
        return DecimalConversion.toDecimalString(mantissa, exponent, (int) (b >>> 32), fraction != 0);
    }

    public static double parseDouble(String s) {
        return longBitsToDouble(DecimalConversion.parseDecimal(s, false));
    }

    public static Double valueOf(String s) {
        return new Double(parseDouble(s));
    }

    public static boolean isNaN(double v) {
        return v != v;
    }

    public static boolean isInfinite(double v) {
        return v == POSITIVE_INFINITY || v == NEGATIVE_INFINITY;
    }

    public boolean isNaN() {
        return isNaN(doubleValue());
    }

    public boolean isInfinite() {
        return isInfinite(doubleValue());
    }

    public static long doubleToLongBits(double value) {
        return value != value ? 0x7FF8000000000000L : doubleToRawLongBits(value);
    }

    static native long doubleToRawLongBits(double value);

    public static native double longBitsToDouble(long bits);

    public byte byteValue() {
        return (byte) (int) doubleValue();
    }

    public short shortValue() {
        return (short) (int) doubleValue();
    }

    public int intValue() {
        return (int) doubleValue();
    }

    public long longValue() {
        return (long) doubleValue();
    }

    public float floatValue() {
        return (float) doubleValue();
    }

    public double doubleValue() {
        return longBitsToDouble(bits);
    }

    public String toString() {
        return toString(doubleValue());
    }

    public int hashCode() {
        return (int) (bits ^ (bits >>> 32));
    }

    public boolean equals(Object obj) {
        return obj instanceof Double && ((Double) obj).bits == bits;
    }
}
