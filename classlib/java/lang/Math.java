package java.lang;

// The square root and the trigonometric functions run in 64-bit integer fixed
// point, so they need no floating-point library: a value (m, e) there has its
// leading one at bit 62 of m and is m * 2^(e - 62); coefficients and squared
// arguments are fractions scaled by 2^64.
public final class Math {
    public static final double E = 2.718281828459045;
    public static final double PI = 3.141592653589793;

    private static final long MASK32 = 0xFFFFFFFFL;
    private static final long SIGNIFICAND = 0x000FFFFFFFFFFFFFL;
    private static final long NAN = 0x7FF8000000000000L;

    // pi/4 scaled by 2^128, most significant word first.
    private static final long PI4_0 = 0xC90FDAA2L;
    private static final long PI4_1 = 0x2168C234L;
    private static final long PI4_2 = 0xC4C6628BL;
    private static final long PI4_3 = 0x80DC1CD1L;
    // pi/4 scaled by 2^64, rounded.
    private static final long PI4_Q64 = 0xC90FDAA22168C235L;

    // Reciprocal factorials, slightly adjusted, scaled by 2^64.
    private static final long S1 = 0x2AAAAAAAAAAAA68CL;
    private static final long S2 = 0x02222222222135F7L;
    private static final long S3 = 0x000D00D00CF2269EL;
    private static final long S4 = 0x00002E3BC6EC2E64L;
    private static final long S5 = 0x0000006B97F8A577L;
    private static final long S6 = 0x00000000AEFFDB43L;
    private static final long C1 = 0x7FFFFFFFFFFFFFD2L;
    private static final long C2 = 0x0AAAAAAAAAAAA18CL;
    private static final long C3 = 0x005B05B05B052019L;
    private static final long C4 = 0x0001A01A019C0E45L;
    private static final long C5 = 0x0000049F93DEB5EFL;
    private static final long C6 = 0x00000008F74DBA38L;
    private static final long C7 = 0x000000000C7CB699L;

    // 15 bits a char, most significant first: 54 zero bits, then the bits of
    // 2/pi after the binary point (tools/two_over_pi makes it).
    private static final String TWO_OVER_PI =
        "\u0000\u0000\u0000\u0028\u5f30\u36e4\u7220\u54a7"
        + "\u784e\u57d1\u7a9a\u3770\u1b6c\u2959\u49e2\u0e41"
        + "\u03fc\u5163\u55ef\u2ef1\u2c36\u7246\u71d2\u0937"
        + "\u25c0\u0649\u1775\u0274\u3243\u4fe1\u6f58\u72c4"
        + "\u534e\u3ee8\u411a\u7d4b\u5768\u484e\u4ce3\u409a"
        + "\u68be\u7e41\u1cc8\u758e\u306a\u339f\u24e4\u117e"
        + "\u177b\u7928\u1d8f\u7e25\u7ffb\u6059\u407f\u3cbc"
        + "\u2316\u5a0a\u368f\u5b4d\u4fd9\u727c\u584d\u5d3d"
        + "\u0c7e\u669e\u2ff5\u0b5d\u24f7\u2c7e\u5f2f\u45ec"
        + "\u7a0e\u39f7\u4529\u24ba\u4d7f\u35fb\u08fc\u3574"
        + "\u10ac\u0330";

    private Math() {
    }

    private static native long bits(double x);

    private static native double fromBits(long bits);

    private static native int floatBits(float x);

    private static native float floatFromBits(int bits);

    public static int abs(int a) {
        return a < 0 ? -a : a;
    }

    public static long abs(long a) {
        return a < 0 ? -a : a;
    }

    public static float abs(float a) {
        return floatFromBits(floatBits(a) & 0x7FFFFFFF);
    }

    public static double abs(double a) {
        return fromBits(bits(a) & 0x7FFFFFFFFFFFFFFFL);
    }

    public static int min(int a, int b) {
        return a <= b ? a : b;
    }

    public static int max(int a, int b) {
        return a >= b ? a : b;
    }

    public static long min(long a, long b) {
        return a <= b ? a : b;
    }

    public static long max(long a, long b) {
        return a >= b ? a : b;
    }

    public static float min(float a, float b) {
        if (b < a || b != b) {
            return b;
        }
        if (a == 0.0f && b == 0.0f && floatBits(a) == 0 && floatBits(b) != 0) {
            return b;
        }
        return a;
    }

    public static float max(float a, float b) {
        if (b > a || b != b) {
            return b;
        }
        if (a == 0.0f && b == 0.0f && floatBits(b) == 0 && floatBits(a) != 0) {
            return b;
        }
        return a;
    }

    public static double min(double a, double b) {
        if (b < a || b != b) {
            return b;
        }
        if (a == 0.0 && b == 0.0 && bits(a) == 0 && bits(b) != 0) {
            return b;
        }
        return a;
    }

    public static double max(double a, double b) {
        if (b > a || b != b) {
            return b;
        }
        if (a == 0.0 && b == 0.0 && bits(b) == 0 && bits(a) != 0) {
            return b;
        }
        return a;
    }

    // From 1.0E16 on every double is a whole number.
    public static double floor(double x) {
        if (x != x || x == 0.0 || x >= 1.0E16 || x <= -1.0E16) {
            return x;
        }
        long l = (long) x;
        if ((double) l > x) {
            l--;
        }
        return (double) l;
    }

    public static double ceil(double x) {
        return -floor(-x);
    }

    public static double toDegrees(double angrad) {
        return angrad * 180.0 / PI;
    }

    public static double toRadians(double angdeg) {
        return angdeg / 180.0 * PI;
    }

    public static double sqrt(double x) {
        long b = bits(x);
        if (b >= 0x7FF0000000000000L || (b << 1) == 0) {
            return x;
        }
        if (b < 0) {
            return fromBits(NAN);
        }
        int exponent = (int) (b >>> 52);
        long m = b & SIGNIFICAND;
        if (exponent == 0) {
            exponent = 1;
            while (m < (1L << 52)) {
                m <<= 1;
                exponent--;
            }
        } else {
            m |= 1L << 52;
        }
        exponent -= 1023;
        // An even exponent, so that it halves: m / 2^52 in [1, 4).
        if ((exponent & 1) != 0) {
            m <<= 1;
            exponent--;
        }
        // floor(sqrt(m * 2^56)), two bits of m * 2^56 a step: the root's 53
        // bits and two more below them.
        long root = 0;
        long rest = 0;
        for (int i = 54; i >= 0; i--) {
            int shift = 2 * i - 56;
            rest = (rest << 2) | (shift >= 0 ? (m >>> shift) & 3 : 0);
            long trial = (root << 2) | 1;
            root <<= 1;
            if (rest >= trial) {
                rest -= trial;
                root |= 1;
            }
        }
        // No root of a double lies half-way between two doubles, so adding
        // half a last place rounds to nearest.
        return fromBits(((long) (exponent / 2 + 0x3FE) << 52) + ((root + 2) >>> 2));
    }

    public static double sin(double a) {
        return reduceArgument(a, 0);
    }

    public static double cos(double a) {
        return reduceArgument(a, 1);
    }

    public static double tan(double a) {
        return reduceArgument(a, 2);
    }

    // operation: 0 sine, 1 cosine, 2 tangent.
    private static double reduceArgument(double x, int operation) {
        long b = bits(x);
        int high = (int) (b >>> 32) & 0x7FFFFFFF;
        int biased = high >>> 20;
        int u = biased - 1023;
        if (u < -26) {
            return operation == 1 ? 1.0 : x;
        }
        if (biased == 0x7FF) {
            return fromBits(NAN);
        }
        long m = ((b & SIGNIFICAND) | (1L << 52)) << 10;
        int octant;
        long r;
        int e;
        if (high <= 0x3FE921FC) {
            octant = 0;
            r = m;
            e = u;
        } else if (u < 20) {
            // n = round(|x| * 2/pi), then (n * pi/2 - |x|) / 2 scaled by 2^128,
            // taken modulo 2^128 as its magnitude is below 1/2.
            long n = (((m >>> 32) * 0xA2F9836EL >>> (1084 - biased)) + 1) >> 1;
            long c = PI4_3 * n;
            long w3 = c & MASK32;
            c = (c >>> 32) + PI4_2 * n;
            long w2 = c & MASK32;
            c = (c >>> 32) + PI4_1 * n;
            long w1 = c & MASK32;
            c = (c >>> 32) + PI4_0 * n;
            long lo = (w2 << 32) | w3;
            long hi = ((c << 32) | w1) - (m << (u + 1));
            if (hi >= 0) {
                octant = (int) (2 * n - 1);
            } else {
                octant = (int) (2 * n);
                lo = -lo;
                hi = lo == 0 ? -hi : ~hi;
            }
            int lead = leadingBit128(hi, lo);
            if (lead < 0) {
                return fromBits(NAN);  // never: no double is a multiple of pi/2
            }
            r = top64(hi, lo, lead) >>> 1;
            e = lead - 127;
        } else {
            // |x| * 2/pi modulo 4 in 15-bit digits: the mantissa's four digits
            // times the 13 table digits from bit u on leave 2 bits of quadrant
            // and 193 bits of fraction in the product's low 13 digits (the
            // higher ones are multiples of 4).
            long mantissa = m >>> 10;
            int first = u / 15;
            int offset = u % 15;
            // The top three bits are the octant; below them the 128 bits
            // of the fraction in hi:lo (product digit k from bit 15k - 64).
            long hi = 0;
            long lo = 0;
            long carry = 0;
            octant = 0;
            for (int k = 0; k < 13; k++) {
                long sum = carry;
                for (int i = 0; i < 4 && i <= k; i++) {
                    sum += ((mantissa >>> (15 * i)) & 0x7FFF) * tableDigit(first, offset, 12 - k + i);
                }
                long digit = sum & 0x7FFF;
                carry = sum >>> 15;
                int at = 15 * k - 64;
                if (at < 0) {
                    lo |= digit >>> -at;
                } else if (at < 64) {
                    lo |= digit << at;
                    if (at > 49) {
                        hi |= digit >>> (64 - at);
                    }
                } else {
                    hi |= digit << (at - 64);
                }
                octant = (int) (digit >>> 12);
            }
            if ((octant & 1) != 0) {
                lo = -lo;
                hi = lo == 0 ? -hi : ~hi;
            }
            int lead = leadingBit128(hi, lo);
            if (lead < 0) {
                return fromBits(NAN);  // never: no double is a multiple of pi/2
            }
            // r = fraction * 2^-129 * pi/2 = fraction * pi/4 * 2^-128.
            r = mulHigh(top64(hi, lo, lead), PI4_Q64);
            if (r < 0) {
                r >>>= 1;
                e = lead - 128;
            } else {
                e = lead - 129;
            }
        }
        if (x < 0.0) {
            octant = ~octant;
        }
        if (operation == 1) {
            octant += 2;
        }
        boolean sineFirst = ((octant + 1) & 2) == 0;
        if (operation != 2) {
            if (sineFirst) {
                return pack(sinKernel(r, e), e, (octant & 4) != 0);
            }
            return pack(cosKernel(r, e), 0, (octant & 4) != 0);
        }
        boolean negative = (octant & 2) != 0;
        if (sineFirst && e < -26) {
            return pack(r, e, negative);
        }
        long sine = sinKernel(r, e);
        int sineExponent = e;
        while (sine < (1L << 62)) {
            sine <<= 1;
            sineExponent--;
        }
        long cosine = cosKernel(r, e);
        int cosineExponent = 0;
        while (cosine < (1L << 62)) {
            cosine <<= 1;
            cosineExponent--;
        }
        if (sineFirst) {
            return pack(fractionDivide(sine, cosine), sineExponent - cosineExponent, negative);
        }
        return pack(fractionDivide(cosine, sine), cosineExponent - sineExponent, negative);
    }

    // The 15 bits of the 2/pi table from bit 15 * (first + j) + offset on.
    private static long tableDigit(int first, int offset, int j) {
        int pair = (TWO_OVER_PI.charAt(first + j) << 15) | TWO_OVER_PI.charAt(first + j + 1);
        return (pair >>> (15 - offset)) & 0x7FFF;
    }

    // sin r for r = (m, e) up to pi/4: r - r z (S1 - z (S2 - ...)), z = r^2;
    // the result has the exponent e.
    private static long sinKernel(long m, int e) {
        if (e < -26) {
            return m;
        }
        long t = e == -1 ? m << 1 : m >>> (-2 - e);
        long z = mulHigh(t, t);
        long p = S5 - mulHigh(S6, z);
        p = S4 - mulHigh(p, z);
        p = S3 - mulHigh(p, z);
        p = S2 - mulHigh(p, z);
        p = S1 - mulHigh(p, z);
        p = mulHigh(p, z);
        return m - mulHigh(p, m);
    }

    // cos r for r = (m, e) up to pi/4: 1 - z (C1 - z (C2 - ...)), z = r^2;
    // the result has the exponent 0.
    private static long cosKernel(long m, int e) {
        if (e < -26) {
            return 1L << 62;
        }
        long t = e == -1 ? m << 1 : m >>> (-2 - e);
        long z = mulHigh(t, t);
        long p = C6 - mulHigh(C7, z);
        p = C5 - mulHigh(p, z);
        p = C4 - mulHigh(p, z);
        p = C3 - mulHigh(p, z);
        p = C2 - mulHigh(p, z);
        p = C1 - mulHigh(p, z);
        return (1L << 62) - (mulHigh(p, z) >>> 2);
    }

    // (m, e) with m > 0 at or below bit 62, rounded to a double.
    private static double pack(long m, int e, boolean negative) {
        while (m < (1L << 62)) {
            m <<= 1;
            e--;
        }
        long b = ((long) (e + 0x3FE) << 52) + ((m + 0x200) >>> 10);
        return fromBits(negative ? b | 0x8000000000000000L : b);
    }

    // The high 64 bits of the unsigned product a * b.
    private static long mulHigh(long a, long b) {
        long a1 = a >>> 32;
        long a0 = a & MASK32;
        long b1 = b >>> 32;
        long b0 = b & MASK32;
        long middle1 = a0 * b1;
        long middle2 = a1 * b0;
        long carry = ((a0 * b0) >>> 32) + (middle1 & MASK32) + (middle2 & MASK32);
        return a1 * b1 + (middle1 >>> 32) + (middle2 >>> 32) + (carry >>> 32);
    }

    // a / b with 62 fraction bits, for a < 2b below 2^63; the lowest bit is
    // set when the division was not exact.
    private static long fractionDivide(long a, long b) {
        long quotient = 0;
        long rest = a;
        for (int i = 0; i < 63; i++) {
            quotient <<= 1;
            if ((rest ^ Long.MIN_VALUE) >= (b ^ Long.MIN_VALUE)) {
                rest -= b;
                quotient |= 1;
            }
            rest <<= 1;
        }
        return rest != 0 ? quotient | 1 : quotient;
    }

    // The index of the highest set bit of hi:lo, -1 for zero.
    private static int leadingBit128(long hi, long lo) {
        if (hi != 0) {
            return 64 + leadingBit64(hi);
        }
        return lo != 0 ? leadingBit64(lo) : -1;
    }

    private static int leadingBit64(long v) {
        int bit = 0;
        if ((v >>> 32) != 0) {
            v >>>= 32;
            bit = 32;
        }
        int word = (int) v;
        if ((word >>> 16) != 0) {
            word >>>= 16;
            bit += 16;
        }
        if ((word >>> 8) != 0) {
            word >>>= 8;
            bit += 8;
        }
        while ((word >>>= 1) != 0) {
            bit++;
        }
        return bit;
    }

    // The 64 bits of hi:lo from its highest set bit (at lead) down.
    private static long top64(long hi, long lo, int lead) {
        int shift = 127 - lead;
        if (shift == 0) {
            return hi;
        }
        if (shift < 64) {
            return (hi << shift) | (lo >>> (64 - shift));
        }
        return lo << (shift - 64);
    }
}
