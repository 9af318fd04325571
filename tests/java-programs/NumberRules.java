// Number rules of this platform where the host JVM answers differently:
// parse messages, '+' refused, lenient decimal syntax without special
// names, Latin-1 case rules, and Double/Float equality over raw bits.
public class NumberRules implements Runnable {
    static final String[] DECIMALS = {
        "1e", "e5", ".", "-.", "1E-", "+1", "1..2", "NaN", "Infinity", "-Infinity", "1e5x", "", "-", "  ", "1 2",
        "0x10", "1e99999999999", "1e-99999999999", "\t7\n", "5e",
    };

    public void run() {
        String[] ints = {"2147483648", "+5", "-", "", "1x", null};
        for (int i = 0; i < ints.length; i++) {
            try {
                System.out.println("parseInt " + Integer.parseInt(ints[i]));
            } catch (NumberFormatException e) {
                System.out.println("parseInt [" + ints[i] + "] message [" + e.getMessage() + "]");
            }
            try {
                System.out.println("parseLong " + Long.parseLong(ints[i]));
            } catch (NumberFormatException e) {
                System.out.println("parseLong [" + ints[i] + "] message [" + e.getMessage() + "]");
            }
        }
        try {
            Short.parseShort("40000");
        } catch (NumberFormatException e) {
            System.out.println("parseShort 40000 message [" + e.getMessage() + "]");
        }
        try {
            Byte.parseByte("200");
        } catch (NumberFormatException e) {
            System.out.println("parseByte 200 message [" + e.getMessage() + "]");
        }
        for (int i = 0; i < DECIMALS.length; i++) {
            System.out.println("parseDouble [" + DECIMALS[i] + "] " + parseDouble(DECIMALS[i]) + ", parseFloat "
                               + parseFloat(DECIMALS[i]));
        }
        try {
            Double.parseDouble(null);
        } catch (NullPointerException e) {
            System.out.println("parseDouble null: NullPointerException");
        }
        latin1();
        rawBits();
    }

    static String parseDouble(String s) {
        try {
            return Double.toString(Double.parseDouble(s));
        } catch (NumberFormatException e) {
            return "NumberFormatException [" + e.getMessage() + "]";
        }
    }

    static String parseFloat(String s) {
        try {
            return Float.toString(Float.valueOf(s).floatValue());
        } catch (NumberFormatException e) {
            return "NumberFormatException [" + e.getMessage() + "]";
        }
    }

    static void latin1() {
        StringBuffer lower = new StringBuffer("lower:");
        StringBuffer upper = new StringBuffer("upper:");
        StringBuffer changed = new StringBuffer("changed:");
        for (char c = 0x80; c <= 0xff; c++) {
            if (Character.isLowerCase(c)) {
                lower.append(' ').append(Integer.toHexString(c));
            }
            if (Character.isUpperCase(c)) {
                upper.append(' ').append(Integer.toHexString(c));
            }
            if ((c & 0x0f) == 0 && changed.length() > 8) {
                System.out.println(changed.toString());
                changed.setLength(8);
            }
            if (Character.toUpperCase(c) != c || Character.toLowerCase(c) != c) {
                changed.append(' ').append(Integer.toHexString(c)).append('>')
                       .append(Integer.toHexString(Character.toUpperCase(c))).append('/')
                       .append(Integer.toHexString(Character.toLowerCase(c)));
            }
        }
        System.out.println(lower.toString());
        System.out.println(upper.toString());
        System.out.println(changed.toString());
        System.out.println("0x100: " + Character.isLowerCase('\u0101') + " " + Integer.toHexString(Character.toUpperCase('\u0101'))
                           + ", digit of U+0661: " + Character.digit('\u0661', 10) + ", isDigit: " + Character.isDigit('\u0661'));
    }

    static void rawBits() {
        Double nan = new Double(Double.longBitsToDouble(0x7FF8000000000000L));
        Double otherNan = new Double(Double.longBitsToDouble(0x7FF8000000000001L));
        System.out.println("double NaNs: " + nan.equals(otherNan) + " " + nan.equals(new Double(Double.NaN)) + " "
                           + Integer.toHexString(nan.hashCode()) + " " + Integer.toHexString(otherNan.hashCode()) + " "
                           + Integer.toHexString((int) (Double.doubleToLongBits(otherNan.doubleValue()) >>> 32)) + "/"
                           + Integer.toHexString((int) Double.doubleToLongBits(otherNan.doubleValue())) + " "
                           + otherNan.isNaN() + " " + nan);
        System.out.println("zeros: " + new Double(0.0).equals(new Double(-0.0)) + " " + new Double(-0.0).hashCode()
                           + " " + new Float(0.0f).equals(new Float(-0.0f)) + " " + new Float(-0.0f).hashCode());
        Float fnan = new Float(Float.intBitsToFloat(0x7FC00000));
        Float otherFnan = new Float(Float.intBitsToFloat(0xFFC00001));
        System.out.println("float NaNs: " + fnan.equals(otherFnan) + " " + Integer.toHexString(otherFnan.hashCode()) + " "
                           + Integer.toHexString(Float.floatToIntBits(otherFnan.floatValue())) + " " + otherFnan
                           + " " + Float.isInfinite(Float.NEGATIVE_INFINITY) + " " + new Double(1e300 * 1e10).isInfinite());
        Double d = new Double(1.5e300);
        System.out.println("values: " + d.intValue() + " " + d.longValue() + " " + d.floatValue() + " " + d.shortValue()
                           + " " + new Float(-3.75e9).intValue() + " " + new Float(2.5f).doubleValue()
                           + " " + new Float(Float.NaN).longValue() + " " + new Float(1e20).byteValue());
        StringBuffer sb = new StringBuffer("[]");
        sb.insert(1, 0.5f).insert(1, -2.5e-10).append(1e21).append(3.0f);
        System.out.println(sb.toString() + " " + String.valueOf(1e-3) + " " + String.valueOf(7.0E-4f));
        System.out.print(2.0f);
        System.out.print(' ');
        System.out.println(1.0E100);
        System.out.println(-123.25f);
    }
}
