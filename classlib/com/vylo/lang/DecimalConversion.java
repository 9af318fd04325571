package com.vylo.lang;

// Exact conversion between binary floating point and decimal text.
// Big naturals: element 0 is the number of limbs in use, elements 1.. are
// 28-bit limbs, least significant first. Arrays never grow, so callers size
// them for the largest value they can hold.
public final class DecimalConversion {
    private static final int LIMB_MASK = 0x0FFFFFFF;
    private static final int FORMAT_SLOTS = 40;

    private DecimalConversion() {
    }

    // ---------------------------------------------------------------- naturals

    public static int[] bigFromLong(int slots, long value) {
        int[] a = new int[slots + 1];
        int n = 0;
        while (value != 0) {
            a[++n] = (int) value & LIMB_MASK;
            value >>>= 28;
        }
        a[0] = n;
        return a;
    }

    public static void bigAdd(int[] a, int[] b, int[] result) {
        int na = a[0];
        int nb = b[0];
        int n = na > nb ? na : nb;
        int carry = 0;
        for (int i = 1; i <= n; i++) {
            int t = (i <= na ? a[i] : 0) + (i <= nb ? b[i] : 0) + carry;
            result[i] = t & LIMB_MASK;
            carry = t >>> 28;
        }
        if (carry != 0) {
            result[++n] = carry;
        }
        result[0] = n;
    }

    // m at most 16: a limb times m plus the carry stays below 2^32 (unsigned).
    public static void bigMulSmall(int[] a, int m) {
        int n = a[0];
        int carry = 0;
        for (int i = 1; i <= n; i++) {
            int t = a[i] * m + carry;
            a[i] = t & LIMB_MASK;
            carry = t >>> 28;
        }
        if (carry != 0) {
            a[++n] = carry;
            a[0] = n;
        }
    }

    public static int bigCompare(int[] a, int[] b) {
        if (a[0] != b[0]) {
            return a[0] - b[0];
        }
        for (int i = a[0]; i >= 1; i--) {
            if (a[i] != b[i]) {
                return a[i] - b[i];
            }
        }
        return 0;
    }

    // How many times s goes into r; r keeps the remainder.
    public static int bigQuotientDigit(int[] r, int[] s) {
        int q = 0;
        while (bigCompare(r, s) >= 0) {
            int n = r[0];
            int borrow = 0;
            for (int i = 1; i <= n; i++) {
                int t = r[i] - (i <= s[0] ? s[i] : 0) - borrow;
                borrow = t >>> 31;
                r[i] = t & LIMB_MASK;
            }
            while (n > 0 && r[n] == 0) {
                n--;
            }
            r[0] = n;
            q++;
        }
        return q;
    }

    // ---------------------------------------------------------------- to text

    // value = mantissa * 2^exponent; exponent >= 972 marks infinity or NaN.
    public static String toDecimalString(long mantissa, int exponent, int signWord, boolean fractionNonZero) {
        boolean negative = signWord < 0;
        if (exponent >= 972) {
            if (fractionNonZero) {
                return "NaN";
            }
            return negative ? "-Infinity" : "Infinity";
        }
        if (mantissa == 0) {
            return negative ? "-0.0" : "0.0";
        }
        // R/S is the value, M/S half the gap to the neighbours.
        int[] r = bigFromLong(FORMAT_SLOTS, mantissa << 1);
        int[] s = bigFromLong(FORMAT_SLOTS, 2);
        int[] m = bigFromLong(FORMAT_SLOTS, 1);
        int[] t = bigFromLong(FORMAT_SLOTS, 0);
        for (int i = 0; i < exponent; i++) {
            bigMulSmall(r, 2);
            bigMulSmall(m, 2);
        }
        for (int i = 0; i > exponent; i--) {
            bigMulSmall(s, 2);
        }
        int k = 0;
        while (bigCompare(r, s) >= 0) {
            bigMulSmall(s, 10);
            k++;
        }
        boolean even = (mantissa & 1) == 0;
        long digits = 0;
        while (true) {
            bigMulSmall(r, 10);
            bigMulSmall(m, 10);
            k--;
            digits = digits * 10 + bigQuotientDigit(r, s);
            boolean low;
            if (!fractionNonZero) {
                bigAdd(r, r, t);  // the gap below a power of two is half as wide
                low = bigCompare(t, m) <= 0;
            } else {
                int c = bigCompare(r, m);
                low = even ? c <= 0 : c < 0;
            }
            bigAdd(r, m, t);
            int c = bigCompare(t, s);
            boolean high = even ? c >= 0 : c > 0;
            if (digits < 10 || (!low && !high)) {
                continue;
            }
            if (high && !low) {
                digits++;
            } else if (high && low) {
                bigAdd(r, r, t);
                c = bigCompare(t, s);
                if (c > 0 || (c == 0 && (digits & 1) != 0)) {
                    digits++;
                }
            }
            break;
        }
        return format(digits, k, negative);
    }

    private static String format(long digits, int k, boolean negative) {
        int count = 0;
        for (long rest = digits; rest != 0; rest /= 10) {
            count++;
        }
        int n = k + count;
        StringBuffer sb = new StringBuffer(32);
        int exponent = 0;
        boolean scientific = n < -2 || n > 7;
        if (scientific) {
            exponent = n - 1;
            n = 1;
        }
        while (n <= 0) {
            sb.append('0');
            n++;
        }
        int first = sb.length();
        sb.setLength(first + count);
        for (int i = first + count - 1; i >= first; i--) {
            sb.setCharAt(i, (char) ('0' + (int) (digits % 10)));
            digits /= 10;
        }
        while (sb.length() - n < 1) {
            sb.append('0');
        }
        int end = sb.length();
        while (end - n > 1 && sb.charAt(end - 1) == '0') {
            end--;
        }
        sb.setLength(end);
        sb.insert(n, '.');
        if (scientific) {
            sb.append('E').append(exponent);
        }
        if (negative) {
            sb.insert(0, '-');
        }
        return sb.toString();
    }

    // ---------------------------------------------------------------- parsing

    // The bits of the double nearest the text; for a float, the bits of the
    // double holding the float nearest the text (rounded once, from the exact value).
    public static long parseDecimal(String text, boolean isFloat) {
        if (text == null) {
            throw new NullPointerException();
        }
        String s = text.trim();
        int length = s.length();
        int i = 0;
        boolean negative = false;
        if (i < length && s.charAt(i) == '-') {
            negative = true;
            i++;
        }
        if (i == length) {
            throw new NumberFormatException();
        }
        int slots = (length >> 3) + 40;
        int[] v = bigFromLong(slots, 0);
        int[] d = bigFromLong(slots, 0);
        boolean point = false;
        int fraction = 0;
        int significant = 0;
        for (; i < length; i++) {
            char c = s.charAt(i);
            if (c >= '0' && c <= '9') {
                bigMulSmall(v, 10);
                if (c != '0') {
                    d[0] = 1;
                    d[1] = c - '0';
                    bigAdd(v, d, v);
                }
                if (point) {
                    fraction++;
                }
                if (significant > 0 || c != '0') {
                    significant++;
                }
            } else if (c == '.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        int exponent = 0;
        if (i < length && (s.charAt(i) == 'e' || s.charAt(i) == 'E')) {
            i++;
            boolean negativeExponent = false;
            if (i < length && (s.charAt(i) == '+' || s.charAt(i) == '-')) {
                negativeExponent = s.charAt(i) == '-';
                i++;
            }
            for (; i < length; i++) {
                char c = s.charAt(i);
                if (c < '0' || c > '9') {
                    break;
                }
                if (exponent < 214748364) {
                    exponent = exponent * 10 + (c - '0');
                }
            }
            if (negativeExponent) {
                exponent = -exponent;
            }
        }
        if (i < length) {
            char c = s.charAt(i);
            if (c == 'd' || c == 'D' || c == 'f' || c == 'F') {
                i++;
            }
        }
        if (i != length) {
            throw new NumberFormatException();
        }
        long sign = negative ? 0x8000000000000000L : 0;
        int scale = exponent - fraction;
        if (significant == 0 || scale + significant < -324) {
            return sign;
        }
        if (scale + significant > 309) {
            return sign | 0x7FF0000000000000L;
        }
        return sign | roundedBits(v, scale, slots, isFloat);
    }

    private static long roundedBits(int[] v, int scale, int slots, boolean isFloat) {
        int[] s = bigFromLong(slots, 1);
        for (int i = 0; i < scale; i++) {
            bigMulSmall(v, 10);
        }
        for (int i = 0; i > scale; i--) {
            bigMulSmall(s, 10);
        }
        int b = 0;
        while (b > -1021 && bigCompare(v, s) < 0) {
            bigMulSmall(v, 2);
            b--;
        }
        while (b < 1025 && bigCompare(v, s) >= 0) {
            bigMulSmall(s, 2);
            b++;
        }
        // Now v/s is below 1, and at least 1/2 unless b stopped at -1021.
        int precision = 53;
        if (isFloat) {
            precision = b < -125 ? b + 149 : 24;
        }
        if (precision < 0) {
            return 0;
        }
        long m = 0;
        for (int left = precision; left > 0; ) {
            int bits = left < 3 ? left : 3;
            bigMulSmall(v, 1 << bits);
            m = (m << bits) + bigQuotientDigit(v, s);
            left -= bits;
        }
        bigMulSmall(v, 2);
        int c = bigCompare(v, s);
        if (c > 0 || (c == 0 && (m & 1) != 0)) {
            m++;
        }
        m <<= 53 - precision;
        if (m == 1L << 53) {
            b++;
            m = 1L << 52;
        }
        if (b >= 1025) {
            return 0x7FF0000000000000L;
        }
        // The leading bit of m adds the last 1 to the exponent field.
        return m + ((long) (b + 1021) << 52);
    }
}
