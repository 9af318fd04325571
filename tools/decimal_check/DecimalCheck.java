import com.vylo.lang.DecimalConversion;
import java.math.BigInteger;
import java.util.Random;

// Runs the class library's DecimalConversion on the host JVM against the
// BigDecimal oracle (ShortestDecimal) and the host's parsers, or prints the
// expected output of the DecimalTexts test program.
//   DecimalCheck check COUNT SEED   COUNT random doubles, floats and texts
//   DecimalCheck expected           DecimalTexts.expected
public final class DecimalCheck {
    private static int failures;
    private static int hostLonger;

    public static void main(String[] args) {
        if (args.length > 0 && args[0].equals("expected")) {
            expected();
            return;
        }
        int count = args.length > 1 ? Integer.parseInt(args[1]) : 100000;
        long seed = args.length > 2 ? Long.parseLong(args[2]) : 1;
        Random random = new Random(seed);
        long start = System.nanoTime();
        for (int i = 0; i < DecimalTexts.DOUBLES.length; i++) {
            checkDouble(DecimalTexts.DOUBLES[i]);
        }
        for (int i = 0; i < DecimalTexts.FLOATS.length; i++) {
            checkFloat(DecimalTexts.FLOATS[i]);
        }
        for (int e = -325; e <= 309; e++) {
            checkDouble(Double.doubleToRawLongBits(Double.parseDouble("1e" + e)));
            checkFloat(Float.floatToRawIntBits(Float.parseFloat("1e" + e)));
        }
        for (int i = 0; i < count; i++) {
            long bits = random.nextLong();
            checkDouble(bits);
            checkDouble(bits & 0x800FFFFFFFFFFFFFL);  // subnormal
            checkFloat((int) bits);
            checkFloat((int) bits & 0x807FFFFF);
            checkText(randomText(random));
        }
        for (int i = 0; i < DecimalTexts.TEXTS.length; i++) {
            checkText(DecimalTexts.TEXTS[i]);
        }
        for (int i = 0; i < count; i++) {
            checkNaturals(random);
        }
        System.out.println("cases " + count + " seed " + seed + ": " + failures + " failures, host text longer in "
                           + hostLonger + " doubles, " + (System.nanoTime() - start) / 1000000 + " ms");
        System.exit(failures == 0 ? 0 : 1);
    }

    static String randomText(Random random) {
        StringBuffer sb = new StringBuffer();
        if (random.nextBoolean()) {
            sb.append('-');
        }
        int digits = 1 + random.nextInt(random.nextBoolean() ? 20 : 60);
        int point = random.nextInt(digits + 1);
        for (int i = 0; i < digits; i++) {
            if (i == point) {
                sb.append('.');
            }
            sb.append((char) ('0' + random.nextInt(10)));
        }
        sb.append('e').append(random.nextInt(700) - 360);
        return sb.toString();
    }

    static void fail(String what) {
        if (failures++ < 20) {
            System.out.println("FAIL " + what);
        }
    }

    static void checkDouble(long bits) {
        double d = Double.longBitsToDouble(bits);
        String want = ShortestDecimal.ofDouble(d);
        int field = (int) (bits >>> 52) & 0x7FF;
        long fraction = bits & 0xFFFFFFFFFFFFFL;
        String got = DecimalConversion.toDecimalString(field == 0 ? fraction : fraction | (1L << 52),
                                                       field == 0 ? -1074 : field - 1075, (int) (bits >>> 32),
                                                       fraction != 0);
        if (!got.equals(want)) {
            fail("double " + Long.toHexString(bits) + " gives " + got + ", shortest " + want);
        }
        if (d != d) {
            return;
        }
        if (Double.doubleToRawLongBits(Double.parseDouble(want)) != bits) {
            fail("double " + Long.toHexString(bits) + ": " + want + " reads back differently");
        }
        String host = Double.toString(d);
        if (digits(host) > digits(want)) {
            hostLonger++;
        } else if (!host.equals(want) && digits(host) < digits(want)) {
            fail("double " + Long.toHexString(bits) + ": host's " + host + " is shorter than " + want);
        }
    }

    static void checkFloat(int bits) {
        float f = Float.intBitsToFloat(bits);
        String want = ShortestDecimal.ofFloat(f);
        int field = (bits >>> 23) & 0xFF;
        int fraction = bits & 0x7FFFFF;
        String got = DecimalConversion.toDecimalString(field == 0 ? fraction : fraction | (1 << 23),
                                                       field == 0 ? -149 : field == 0xFF ? 972 : field - 150,
                                                       bits, fraction != 0);
        if (!got.equals(want)) {
            fail("float " + Integer.toHexString(bits) + " gives " + got + ", shortest " + want);
        }
        if (f == f && Float.floatToRawIntBits(Float.parseFloat(want)) != bits) {
            fail("float " + Integer.toHexString(bits) + ": " + want + " reads back differently");
        }
    }

    static void checkText(String s) {
        long want = Double.doubleToRawLongBits(Double.parseDouble(s));
        long got = DecimalConversion.parseDecimal(s, false);
        if (got != want) {
            fail("parse " + s + " gives " + Long.toHexString(got) + ", host " + Long.toHexString(want));
        }
        int wantFloat = Float.floatToRawIntBits(Float.parseFloat(s));
        int gotFloat = Float.floatToRawIntBits((float) Double.longBitsToDouble(DecimalConversion.parseDecimal(s, true)));
        if (gotFloat != wantFloat) {
            fail("parseFloat " + s + " gives " + Integer.toHexString(gotFloat) + ", host "
                 + Integer.toHexString(wantFloat));
        }
    }

    // The big-natural primitives against BigInteger.
    static void checkNaturals(Random random) {
        long x = random.nextLong() >>> random.nextInt(64);
        long y = random.nextLong() >>> random.nextInt(64);
        int[] a = DecimalConversion.bigFromLong(8, x);
        int[] b = DecimalConversion.bigFromLong(8, y);
        BigInteger bx = unsigned(x);
        BigInteger by = unsigned(y);
        if (!value(a).equals(bx)) {
            fail("bigFromLong " + Long.toHexString(x));
        }
        int c = DecimalConversion.bigCompare(a, b);
        if (Integer.signum(c) != bx.compareTo(by)) {
            fail("bigCompare " + bx + " " + by);
        }
        int m = 1 + random.nextInt(16);
        DecimalConversion.bigMulSmall(a, m);
        bx = bx.multiply(BigInteger.valueOf(m));
        DecimalConversion.bigAdd(a, b, a);
        bx = bx.add(by);
        if (!value(a).equals(bx)) {
            fail("bigMulSmall and bigAdd give " + value(a) + ", not " + bx);
        }
        if (by.signum() > 0 && bx.divide(by).compareTo(BigInteger.valueOf(40)) < 0) {
            int q = DecimalConversion.bigQuotientDigit(a, b);
            BigInteger[] qr = bx.divideAndRemainder(by);
            if (q != qr[0].intValue() || !value(a).equals(qr[1])) {
                fail("bigQuotientDigit of " + bx + " by " + by);
            }
        }
    }

    static BigInteger unsigned(long x) {
        return new BigInteger(1, new byte[] {(byte) (x >>> 56), (byte) (x >>> 48), (byte) (x >>> 40),
                                             (byte) (x >>> 32), (byte) (x >>> 24), (byte) (x >>> 16),
                                             (byte) (x >>> 8), (byte) x});
    }

    static BigInteger value(int[] big) {
        BigInteger v = BigInteger.ZERO;
        for (int i = big[0]; i >= 1; i--) {
            if (big[i] >>> 28 != 0 || (i == big[0] && big[i] == 0)) {
                fail("limb " + i + " out of range or a leading zero limb");
            }
            v = v.shiftLeft(28).add(BigInteger.valueOf(big[i]));
        }
        return v;
    }

    // Significant digits of a toString text.
    static int digits(String text) {
        String mantissa = text.replace("-", "");
        int e = mantissa.indexOf('E');
        if (e >= 0) {
            mantissa = mantissa.substring(0, e);
        }
        mantissa = mantissa.replace(".", "").replaceFirst("^0+", "").replaceFirst("0+$", "");
        return Math.max(mantissa.length(), 2);
    }

    // A line as the runtime's console prints it.
    static void console(String line) {
        System.out.println("[JAVA]" + line);
    }

    // The same rows as DecimalTexts.run, with the oracle's texts.
    static void expected() {
        for (int i = 0; i < DecimalTexts.DOUBLES.length; i++) {
            doubleRow(Double.longBitsToDouble(DecimalTexts.DOUBLES[i]));
        }
        for (int i = 0; i < DecimalTexts.FLOATS.length; i++) {
            floatRow(Float.intBitsToFloat(DecimalTexts.FLOATS[i]));
        }
        for (int e = -325; e <= 309; e += 9) {
            doubleRow(Double.parseDouble("1e" + e));
        }
        for (int e = -46; e <= 39; e += 3) {
            floatRow(Float.parseFloat("1e" + e));
        }
        long seed = 12345;
        for (int i = 0; i < 150; i++) {
            seed = DecimalTexts.next(seed);
            doubleRow(Double.longBitsToDouble(DecimalTexts.randomBits(seed)));
            floatRow(Float.intBitsToFloat((int) (DecimalTexts.randomBits(seed) >>> 32)));
        }
        for (int i = 0; i < DecimalTexts.TEXTS.length; i++) {
            String s = DecimalTexts.TEXTS[i];
            console("parse [" + s + "] " + Long.toHexString(Double.doubleToLongBits(Double.parseDouble(s)))
                               + " " + Integer.toHexString(Float.floatToIntBits(Float.parseFloat(s))));
        }
    }

    static void doubleRow(double d) {
        String s = ShortestDecimal.ofDouble(d);
        String back = d != d || Double.isInfinite(d) ? "" : " " + Long.toHexString(Double.doubleToLongBits(Double.parseDouble(s)));
        console("d " + s + back);
    }

    static void floatRow(float f) {
        String s = ShortestDecimal.ofFloat(f);
        String back = f != f || Float.isInfinite(f) ? "" : " " + Integer.toHexString(Float.floatToIntBits(Float.parseFloat(s)));
        console("f " + s + back);
    }
}
