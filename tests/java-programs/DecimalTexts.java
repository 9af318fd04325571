// Doubles and floats to text and back: edges, subnormals, powers of ten and
// pseudo-random bit patterns. Each row is the text and the bits it parses
// back to. tools/decimal_check/check.sh expected writes DecimalTexts.expected
// from the host JVM with a BigDecimal search for the shortest digits, since
// the host's own Double.toString is sometimes longer.
public class DecimalTexts implements Runnable {
    static final long[] DOUBLES = {
        0x3FF0000000000000L, 0x4059000000000000L, 0x3F50624DD2F1A9FCL, 0x3F1A36E2EB1C432DL,
        0x416312D000000000L, 0x4132D68700000000L, 0x3FB999999999999AL, 0x8000000000000000L,
        0x0000000000000000L, 0x7FEFFFFFFFFFFFFFL, 0x0000000000000001L, 0x000FFFFFFFFFFFFFL,
        0x0010000000000000L, 0x7FF8000000000000L, 0xFFF0000000000000L, 0x7FF0000000000000L,
        0x438F67EA69ED3795L, 0x44B52D02C7E14AF6L, 0x3FF0000000000001L, 0x3FEFFFFFFFFFFFFFL,
        0x4340000000000000L, 0x433FFFFFFFFFFFFFL, 0xC00921FB54442D18L, 0x0000000000000002L,
        0x7FF0000000000001L, 0x3E7AD7F29ABCAF48L, 0x3EB0C6F7A0B5ED8DL, 0x416FFFFFFFFFFFFFL,
    };
    static final int[] FLOATS = {
        0x3DCCCCCD, 0x501502F9, 0x3F800000, 0x80000000, 0x00000001, 0x007FFFFF, 0x00800000,
        0x7F7FFFFF, 0x7FC00000, 0xFF800000, 0x3F800001, 0x3F7FFFFF, 0x4B800000, 0x4B7FFFFF,
        0x3A83126F, 0x38D1B717, 0x4B189680, 0x49F42400, 0x2F800000, 0x6C000000,
    };
    static final String[] TEXTS = {
        " 1.5e3 ", "1.", ".5", "2d", "3.25F", "-0", "0.1", "1e400", "1e-400", "-1e400", "4.9e-324",
        "2.4703282292062328e-324", "2.4703282292062327e-324", "1.7976931348623157e308",
        "1.7976931348623158e308", "1.7976931348623159e308", "2.2250738585072011e-308",
        "2.2250738585072012e-308", "1.0000001788139343261718749", "1.00000017881393432617187501",
        "3.4028235e38", "3.4028236e38", "1.4e-45", "7.0e-46", "7.1e-46", "1.17549435E-38",
        "9007199254740993", "9007199254740992.5", "0.000000000000000000000000000000001",
        "123456789012345678901234567890e-10", "00000.00000", "1E+2", "1e-2", "8.41e21",
        "5e-324", "2.5e-324", "2.4e-324", "123.456e-7f",
    };

    static long next(long seed) {
        return seed * 6364136223846793005L + 1442695040888963407L;
    }

    static long randomBits(long seed) {
        return seed ^ (seed >>> 31);
    }

    public void run() {
        for (int i = 0; i < DOUBLES.length; i++) {
            doubleRow(Double.longBitsToDouble(DOUBLES[i]));
        }
        for (int i = 0; i < FLOATS.length; i++) {
            floatRow(Float.intBitsToFloat(FLOATS[i]));
        }
        for (int e = -325; e <= 309; e += 9) {
            doubleRow(Double.parseDouble("1e" + e));
        }
        for (int e = -46; e <= 39; e += 3) {
            floatRow(Float.parseFloat("1e" + e));
        }
        long seed = 12345;
        for (int i = 0; i < 150; i++) {
            seed = next(seed);
            doubleRow(Double.longBitsToDouble(randomBits(seed)));
            floatRow(Float.intBitsToFloat((int) (randomBits(seed) >>> 32)));
        }
        for (int i = 0; i < TEXTS.length; i++) {
            String s = TEXTS[i];
            System.out.println("parse [" + s + "] " + hex(Double.doubleToLongBits(Double.parseDouble(s)))
                               + " " + Integer.toHexString(Float.floatToIntBits(Float.parseFloat(s))));
        }
    }

    // Long.toHexString, which this platform's Long lacks.
    static String hex(long bits) {
        int high = (int) (bits >>> 32);
        if (high == 0) {
            return Integer.toHexString((int) bits);
        }
        String low = Integer.toHexString((int) bits);
        return Integer.toHexString(high) + "00000000".substring(low.length()) + low;
    }

    static void doubleRow(double d) {
        String s = Double.toString(d);
        String back = d != d || Double.isInfinite(d) ? "" : " " + hex(Double.doubleToLongBits(Double.parseDouble(s)));
        System.out.println("d " + s + back);
    }

    static void floatRow(float f) {
        String s = Float.toString(f);
        String back = f != f || Float.isInfinite(f) ? "" : " " + Integer.toHexString(Float.floatToIntBits(Float.parseFloat(s)));
        System.out.println("f " + s + back);
    }
}
