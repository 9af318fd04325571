// Integer, Long, Short, Byte and Boolean texts in every radix with the
// overflow edges, the value conversions and hashes, and Character.digit
// over ASCII: the rows where the host JVM answers the same way.
public class IntegerTexts implements Runnable {
    static final int[] INTS = {0, 1, -1, 35, -36, 0x7fffffff, 0x80000000, 123456789, -987654321};
    static final long[] LONGS = {0, -1, 0x7fffffffffffffffL, 0x8000000000000000L, 1234567890123456789L};
    static final String[] INT_TEXTS = {
        "0", "-0", "2147483647", "-2147483648", "2147483648", "-2147483649", "-", "", "12a", "007",
        "99999999999", "1-2", " 1", "--1",
    };
    static final String[] RADIX_TEXTS = {"ff", "FF", "-80000000", "7fffffff", "80000000", "zz", "-ZZ", "9", "0x10", "g"};
    static final int[] RADIXES = {16, 16, 16, 16, 16, 36, 36, 8, 16, 16};
    static final String[] LONG_TEXTS = {
        "9223372036854775807", "-9223372036854775808", "9223372036854775808", "-9223372036854775809",
        "-", "", "4294967296", "1L",
    };

    public void run() {
        for (int radix = 2; radix <= 36; radix++) {
            StringBuffer sb = new StringBuffer().append(radix).append(':');
            for (int i = 0; i < INTS.length; i++) {
                String s = Integer.toString(INTS[i], radix);
                sb.append(' ').append(s).append(Integer.parseInt(s, radix) == INTS[i] ? "" : "!");
            }
            System.out.println(sb.toString());
            sb.setLength(0);
            sb.append(radix).append(" long:");
            for (int i = 0; i < LONGS.length; i++) {
                String s = Long.toString(LONGS[i], radix);
                sb.append(' ').append(s).append(Long.parseLong(s, radix) == LONGS[i] ? "" : "!");
            }
            System.out.println(sb.toString());
        }
        System.out.println(Integer.toString(5, 99) + " " + Integer.toString(-5, 1) + " " + Long.toString(-77L, 37)
                           + " " + Integer.toString(255, 16) + " " + Integer.toHexString(-1) + " "
                           + Integer.toOctalString(-1) + " " + Integer.toBinaryString(0) + " "
                           + Integer.toBinaryString(0x80000001) + " " + Integer.toHexString(0x0abc0000));
        for (int i = 0; i < INT_TEXTS.length; i++) {
            System.out.println("parseInt [" + INT_TEXTS[i] + "] " + parseInt(INT_TEXTS[i], 10));
        }
        for (int i = 0; i < RADIX_TEXTS.length; i++) {
            System.out.println("parseInt [" + RADIX_TEXTS[i] + "] " + RADIXES[i] + " " + parseInt(RADIX_TEXTS[i], RADIXES[i]));
        }
        System.out.println("radix 1: " + parseInt("1", 1) + ", radix 37: " + parseInt("1", 37) + ", null: "
                           + parseInt(null, 10));
        for (int i = 0; i < LONG_TEXTS.length; i++) {
            System.out.println("parseLong [" + LONG_TEXTS[i] + "] " + parseLong(LONG_TEXTS[i]));
        }
        smallTypes();
        conversions();
        digits();
    }

    static String parseInt(String s, int radix) {
        try {
            return Integer.toString(Integer.parseInt(s, radix)) + " " + Integer.valueOf(s, radix).hashCode();
        } catch (NumberFormatException e) {
            return e.getClass().getName();
        }
    }

    static String parseLong(String s) {
        try {
            return Long.toString(Long.parseLong(s)) + " " + new Long(Long.parseLong(s)).hashCode();
        } catch (NumberFormatException e) {
            return e.getClass().getName();
        }
    }

    static void smallTypes() {
        String[] texts = {"-32768", "32767", "40000", "-32769", "127", "128", "-128", "-129", "x"};
        for (int i = 0; i < texts.length; i++) {
            String s = texts[i];
            String row = s + ":";
            try {
                short v = Short.parseShort(s);
                row += " short " + new Short(v) + " " + new Short(v).hashCode();
            } catch (NumberFormatException e) {
                row += " short " + e.getClass().getName();
            }
            try {
                byte v = Byte.parseByte(s);
                row += " byte " + new Byte(v) + " " + new Byte(v).hashCode();
            } catch (NumberFormatException e) {
                row += " byte " + e.getClass().getName();
            }
            System.out.println(row);
        }
        System.out.println("ff as byte: " + parseByte("ff", 16) + ", -80 hex: " + parseByte("-80", 16) + ", 7fff: "
                           + Short.parseShort("7fff", 16));
        System.out.println(new Short((short) 1).equals(new Integer(1)) + " " + new Short((short) 1).equals(new Short((short) 1))
                           + " " + new Byte((byte) 2).equals(new Byte((byte) 2)) + " " + new Byte((byte) 2).equals(new Short((short) 2)));
        System.out.println(Boolean.TRUE + " " + Boolean.FALSE + " " + Boolean.TRUE.hashCode() + " " + Boolean.FALSE.hashCode()
                           + " " + new Boolean(true).equals(Boolean.TRUE) + " " + Boolean.FALSE.equals(Boolean.TRUE)
                           + " " + Boolean.TRUE.booleanValue() + " " + new Boolean(false));
    }

    static String parseByte(String s, int radix) {
        try {
            return "" + Byte.parseByte(s, radix);
        } catch (NumberFormatException e) {
            return e.getClass().getName();
        }
    }

    static void conversions() {
        Integer big = new Integer(70000 + 300);
        System.out.println(big.byteValue() + " " + big.shortValue() + " " + big.longValue() + " " + big.doubleValue()
                           + " " + new Integer(Integer.MIN_VALUE).doubleValue() + " " + new Integer(3).floatValue());
        Long l = new Long(0x123456789abcdefL);
        System.out.println(l.longValue() + " " + l.hashCode() + " " + new Long(-1).hashCode() + " "
                           + new Long(1L << 32).hashCode() + " " + new Long(-7).doubleValue() + " " + new Long(5).floatValue()
                           + " " + l.equals(new Long(0x123456789abcdefL)) + " " + l.equals(new Integer(1)));
        System.out.println(new Integer(-5).hashCode() + " " + new Integer(7).equals(new Integer(7)) + " "
                           + new Integer(7).equals(new Long(7)) + " " + Integer.valueOf("-12").intValue());
    }

    static void digits() {
        int[] radixes = {2, 10, 16, 36};
        for (int r = 0; r < radixes.length; r++) {
            StringBuffer sb = new StringBuffer().append("digit ").append(radixes[r]).append(':');
            for (char c = 0; c < 128; c++) {
                int d = Character.digit(c, radixes[r]);
                if (d >= 0) {
                    sb.append(' ').append(c).append(d);
                }
            }
            System.out.println(sb.toString());
        }
        System.out.println(Character.digit('z', 36) + " " + Character.digit('@', 16) + " " + Character.digit('5', 1)
                           + " " + Character.digit('a', 37) + " " + Character.digit('[', 36) + " " + Character.digit('`', 36));
        StringBuffer sb = new StringBuffer("case:");
        for (char c = 0; c < 128; c++) {
            if (Character.isLowerCase(c) || Character.isUpperCase(c) || Character.isDigit(c)) {
                sb.append(Character.toUpperCase(c)).append(Character.toLowerCase(c));
            }
        }
        System.out.println(sb.toString());
        // Decimal texts on both sides of every power of ten, through
        // StringBuffer.append(int), Integer.toString and String.valueOf.
        int p = 1;
        for (int d = 0; d < 10; d++, p *= 10) {
            StringBuffer tens = new StringBuffer("tens ").append(d).append(':');
            for (int k = -1; k <= 1; k++) {
                tens.append(' ').append(p + k).append(' ').append(Integer.toString(-(p + k)));
                tens.append(' ').append(String.valueOf(p + k));
            }
            System.out.println(tens.toString());
        }
    }
}
