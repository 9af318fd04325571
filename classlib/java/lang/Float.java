package java.lang;

import com.vylo.lang.DecimalConversion;

public final class Float {
    public static final float POSITIVE_INFINITY = 1.0f / 0.0f;
    public static final float NEGATIVE_INFINITY = -1.0f / 0.0f;
    public static final float NaN = 0.0f / 0.0f;
    public static final float MAX_VALUE = 3.4028235e+38f;
    public static final float MIN_VALUE = 1.4e-45f;

    // The bits, so that equality and the hash see NaNs and zeros apart.
    private final int bits;

    public Float(float value) {
        bits = floatToRawIntBits(value);
    }

    public Float(double value) {
        bits = floatToRawIntBits((float) value);
    }

    public static String toString(float f) {
        int b = floatToRawIntBits(f);
        int field = (b >>> 23) & 0xFF;
        int fraction = b & 0x7FFFFF;
        long mantissa = field == 0 ? fraction : fraction | 0x800000;
        int exponent = field == 0 ? -149 : field == 0xFF ? 972 : field - 150;
        return DecimalConversion.toDecimalString(mantissa, exponent, b, fraction != 0);
    }

    public static float parseFloat(String s) {
        return (float) Double.longBitsToDouble(DecimalConversion.parseDecimal(s, true));
    }

    public static Float valueOf(String s) {
        return new Float(parseFloat(s));
    }

    public static boolean isNaN(float v) {
        return v != v;
    }

    public static boolean isInfinite(float v) {
        return v == POSITIVE_INFINITY || v == NEGATIVE_INFINITY;
    }

    public boolean isNaN() {
        return isNaN(floatValue());
    }

    public boolean isInfinite() {
        return isInfinite(floatValue());
    }

    public static int floatToIntBits(float value) {
        return value != value ? 0x7FC00000 : floatToRawIntBits(value);
    }

    static native int floatToRawIntBits(float value);

    public static native float intBitsToFloat(int bits);

    public byte byteValue() {
        return (byte) (int) floatValue();
    }

    public short shortValue() {
        return (short) (int) floatValue();
    }

    public int intValue() {
        return (int) floatValue();
    }

    public long longValue() {
        return (long) floatValue();
    }

    public float floatValue() {
        return intBitsToFloat(bits);
    }

    public double doubleValue() {
        return floatValue();
    }

    public String toString() {
        return toString(floatValue());
    }

    public int hashCode() {
        return bits;
    }

    public boolean equals(Object obj) {
        return obj instanceof Float && ((Float) obj).bits == bits;
    }
}
