import java.math.BigDecimal;
import java.math.BigInteger;
import java.math.RoundingMode;

// The oracle: the shortest decimal (at least two significant digits) inside
// the rounding interval of a double or float, found with BigDecimal. Ties
// go to the nearer candidate, then to the even digit string; the interval
// is closed for an even mantissa, and below a power of two it is half as wide.
final class ShortestDecimal {
    private ShortestDecimal() {
    }

    static String ofDouble(double d) {
        long b = Double.doubleToRawLongBits(d);
        int field = (int) (b >>> 52) & 0x7FF;
        long fraction = b & 0xFFFFFFFFFFFFFL;
        long mantissa = field == 0 ? fraction : fraction | (1L << 52);
        int e = field == 0 ? -1074 : field - 1075;
        if (field == 0x7FF) {
            return special(b < 0, fraction != 0);
        }
        return text(b < 0, mantissa, e, fraction != 0, new BigDecimal(Math.abs(d)));
    }

    static String ofFloat(float f) {
        int b = Float.floatToRawIntBits(f);
        int field = (b >>> 23) & 0xFF;
        int fraction = b & 0x7FFFFF;
        long mantissa = field == 0 ? fraction : fraction | (1 << 23);
        int e = field == 0 ? -149 : field - 150;
        if (field == 0xFF) {
            return special(b < 0, fraction != 0);
        }
        return text(b < 0, mantissa, e, fraction != 0, new BigDecimal(Math.abs((double) f)));
    }

    private static String special(boolean negative, boolean nan) {
        return nan ? "NaN" : negative ? "-Infinity" : "Infinity";
    }

    private static String text(boolean negative, long mantissa, int e, boolean fractionNonZero, BigDecimal v) {
        if (mantissa == 0) {
            return negative ? "-0.0" : "0.0";
        }
        BigDecimal highGap = pow2(e - 1);
        BigDecimal lowGap = fractionNonZero ? highGap : pow2(e - 2);
        boolean even = (mantissa & 1) == 0;
        boolean lowClosed = even || !fractionNonZero;
        int e10 = v.precision() - v.scale() - 1;
        for (int p = 2; ; p++) {
            BigDecimal unit = BigDecimal.ONE.scaleByPowerOfTen(e10 - p + 1);
            BigInteger dt = v.movePointRight(p - 1 - e10).setScale(0, RoundingMode.FLOOR).toBigInteger();
            BigDecimal t = new BigDecimal(dt).multiply(unit);
            BigDecimal below = v.subtract(t);
            BigDecimal above = t.add(unit).subtract(v);
            int cl = below.compareTo(lowGap);
            int ch = above.compareTo(highGap);
            boolean low = lowClosed ? cl <= 0 : cl < 0;
            boolean high = even ? ch <= 0 : ch < 0;
            if (!low && !high) {
                continue;
            }
            BigInteger digits = dt;
            int c = below.compareTo(above);
            if (high && (!low || c > 0 || (c == 0 && dt.testBit(0)))) {
                digits = dt.add(BigInteger.ONE);
            }
            return format(digits.toString(), e10 - p + 1, negative);
        }
    }

    private static BigDecimal pow2(int e) {
        return e >= 0 ? new BigDecimal(BigInteger.ONE.shiftLeft(e))
                      : new BigDecimal(BigInteger.valueOf(5).pow(-e), -e);  // 2^-n = 5^n / 10^n
    }

    // digits * 10^k: plain when the point falls within -2..7, else scientific.
    static String format(String digits, int k, boolean negative) {
        int n = k + digits.length();
        String body;
        if (n >= -2 && n <= 7) {
            String whole = n <= 0 ? "0" : digits.substring(0, Math.min(n, digits.length()));
            while (whole.length() < n) {
                whole += "0";
            }
            String zeros = n < 0 ? "000".substring(0, -n) : "";
            String frac = n < digits.length() ? zeros + digits.substring(Math.max(n, 0)) : "";
            body = whole + "." + trim(frac);
        } else {
            body = digits.charAt(0) + "." + trim(digits.substring(1)) + "E" + (n - 1);
        }
        return negative ? "-" + body : body;
    }

    private static String trim(String frac) {
        int end = frac.length();
        while (end > 1 && frac.charAt(end - 1) == '0') {
            end--;
        }
        return end == 0 ? "0" : frac.substring(0, end);
    }
}
