// Prints the table of arithmetic cases that the unit tests check the run time
// against: the host JVM's own answers for the int, long, float and double
// bytecodes and the wide integer helpers. Deterministic (fixed seed).
//
// Format: a line "[routine]" starts the cases of one routine, each case is a
// line "<argument words> = <kind> <result words>". Words are hexadecimal;
// longs and doubles are two words, low word first.
// Kinds: I int, J long, F float, D double, T the arithmetic trap,
// W long that may also be one less (a high part without the low product).
import java.math.BigInteger;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Random;

public class ArithCases {
    static final Map<String, StringBuilder> cases = new LinkedHashMap<>();
    static final Random random = new Random(20261214L);

    static String w(int v) { return String.format("%08x", v); }
    static String w(long v) { return w((int) v) + " " + w((int) (v >>> 32)); }
    static String w(float v) { return w(Float.floatToRawIntBits(v)); }
    static String w(double v) { return w(Double.doubleToRawLongBits(v)); }

    static void emit(String routine, String args, char kind, String result) {
        StringBuilder out = cases.computeIfAbsent(routine, r -> new StringBuilder());
        out.append(args).append(" = ").append(kind);
        if (!result.isEmpty()) out.append(' ').append(result);
        out.append('\n');
    }

    // ------------------------------------------------------------ values

    static final int[] INTS = {
        0, 1, -1, 2, -2, 3, -3, 7, -7, 10, -100, 65535, 65536, 46341,
        Integer.MAX_VALUE, Integer.MIN_VALUE, Integer.MIN_VALUE + 1, 0x12345678, -123456789, 1000000007,
    };

    static final long[] LONGS = {
        0L, 1L, -1L, 2L, -2L, 7L, -7L, 10L, 0x7fffffffL, 0x80000000L, 0xffffffffL, 0x100000000L,
        0x100000001L, -0x100000000L, (1L << 48) - 1, (1L << 50) + 3, 1000000007L, -1000000007L,
        0x123456789abcdef0L, 0xfedcba9876543210L, Long.MAX_VALUE, Long.MIN_VALUE, Long.MIN_VALUE + 1,
        16777217L, 9007199254740993L, -0x80000000L, 0x7fffffffffffL,
    };

    static final int[] SHIFT_COUNTS = {0, 1, 4, 31, 32, 33, 63, 64, 65, 127, -1, -64, 200};

    // Operands of every binary operation, against each other.
    static final float[] FLOATS = {
        0f, -0f, 1f, -1f, 0.1f, 0.2f, 1.5f, -2.5f, 3f, 0.5f, 16777216f, 3e9f, -3e9f, 1e38f, 10f,
        Float.MAX_VALUE, Float.MIN_NORMAL, Float.MIN_VALUE, Float.intBitsToFloat(0x007fffff), -1e-40f,
        Float.POSITIVE_INFINITY, Float.NEGATIVE_INFINITY, Float.NaN,
    };

    // Further operands of the conversions and negation.
    static final float[] FLOAT_SINGLES = {
        -0.9f, 0.9f, 2147483520f, 2.1474836e9f, -2.1474836e9f, 9.223372e18f, 9.223373e18f, -9.223372e18f,
        -9.223373e18f, Float.intBitsToFloat(0x7f800001), Float.intBitsToFloat(0xffc12345),
    };

    static final double[] DOUBLES = {
        0.0, -0.0, 1.0, -1.0, 0.1, 1.5, 5.5, -2.0, 1e16, 3e9, -1e19, 9.223372036854776e18, 1e308,
        Double.MAX_VALUE, -1e-310, Double.MIN_NORMAL, Double.MIN_VALUE,
        Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY, Double.NaN,
    };

    static final double[] DOUBLE_SINGLES = {
        -0.9, 0.2, 2147483647.5, 2147483648.0, -2147483648.9, -2147483649.0, 9.223372036854775e18,
        -9.223372036854776e18, -9.2233720368547779e18, 3.4028235677973366e38, 1.401298464324817e-45,
        Double.longBitsToDouble(0x7ff0000000000001L), Double.longBitsToDouble(0xfff8000012345678L),
    };

    // A float or double pattern: mostly random bits (every exponent range),
    // sometimes a moderate value as programs use them.
    static float randomFloat() {
        return random.nextInt(3) == 0 ? (random.nextFloat() - 0.5f) * 1000f : Float.intBitsToFloat(random.nextInt());
    }

    static double randomDouble() {
        return random.nextInt(3) == 0 ? (random.nextDouble() - 0.5) * 1e6 : Double.longBitsToDouble(random.nextLong());
    }

    // A second operand close to the first, to exercise cancellation and long
    // alignment shifts in addition.
    static float nearFloat(float a) {
        int bits = Float.floatToRawIntBits(a) ^ (random.nextInt() & 0xff);
        return Float.intBitsToFloat(random.nextBoolean() ? bits : bits ^ 0x80000000);
    }

    static double nearDouble(double a) {
        long bits = Double.doubleToRawLongBits(a) ^ (random.nextLong() & 0xffffffffL);
        return Double.longBitsToDouble(random.nextBoolean() ? bits : bits ^ 0x8000000000000000L);
    }

    // ------------------------------------------------------------ int

    static void intCases() {
        for (int a : INTS) {
            for (int b : INTS) {
                if (b == 0) {
                    emit("vylo_arith_idiv", w(a) + " " + w(b), 'T', "");
                    emit("vylo_arith_irem", w(a) + " " + w(b), 'T', "");
                } else {
                    emit("vylo_arith_idiv", w(a) + " " + w(b), 'I', w(a / b));
                    emit("vylo_arith_irem", w(a) + " " + w(b), 'I', w(a % b));
                }
            }
        }
        for (int i = 0; i < 200; i++) {
            int a = random.nextInt();
            int b = random.nextInt() >> random.nextInt(32);
            if (b == 0) continue;
            emit("vylo_arith_idiv", w(a) + " " + w(b), 'I', w(a / b));
            emit("vylo_arith_irem", w(a) + " " + w(b), 'I', w(a % b));
        }
    }

    // ------------------------------------------------------------ long

    // Add, subtract and the logic operations are a few instructions: the
    // first values and the random pairs suffice for them.
    static void longPair(long a, long b, boolean simpleToo) {
        String args = w(a) + " " + w(b);
        if (simpleToo) longSimple(a, b);
        emit("vylo_long_mul", args, 'J', w(a * b));
        emit("vylo_long_cmp", args, 'I', w(Long.compare(a, b)));
        if (b == 0) {
            emit("vylo_long_div", args, 'T', "");
            emit("vylo_long_rem", args, 'T', "");
        } else {
            emit("vylo_long_div", args, 'J', w(a / b));
            emit("vylo_long_rem", args, 'J', w(a % b));
        }
    }

    static void longSimple(long a, long b) {
        String args = w(a) + " " + w(b);
        emit("vylo_long_add", args, 'J', w(a + b));
        emit("vylo_long_sub", args, 'J', w(a - b));
        emit("vylo_long_mul", args, 'J', w(a * b));
        emit("vylo_long_and", args, 'J', w(a & b));
        emit("vylo_long_or", args, 'J', w(a | b));
        emit("vylo_long_xor", args, 'J', w(a ^ b));
    }

    static void longCases() {
        for (int i = 0; i < LONGS.length; i++) {
            long a = LONGS[i];
            for (int j = 0; j < LONGS.length; j++) longPair(a, LONGS[j], i < 12 && j < 12);
            emit("vylo_long_neg", w(a), 'J', w(-a));
            for (int n : SHIFT_COUNTS) {
                String args = w(a) + " " + w(n);
                emit("vylo_long_shl", args, 'J', w(a << n));
                emit("vylo_long_shr", args, 'J', w(a >> n));
                emit("vylo_long_ushr", args, 'J', w(a >>> n));
            }
        }
        for (int i = 0; i < 200; i++) {
            long a = random.nextLong() >> random.nextInt(64);
            long b = random.nextLong() >> random.nextInt(64);
            longPair(a, b, true);
            int n = random.nextInt();
            emit("vylo_long_shl", w(a) + " " + w(n), 'J', w(a << n));
            emit("vylo_long_shr", w(a) + " " + w(n), 'J', w(a >> n));
            emit("vylo_long_ushr", w(a) + " " + w(n), 'J', w(a >>> n));
        }
    }

    // ------------------------------------------------------------ float

    static int fcmpl(float a, float b) { return a > b ? 1 : a == b ? 0 : -1; }
    static int fcmpg(float a, float b) { return a < b ? -1 : a == b ? 0 : 1; }
    static int dcmpl(double a, double b) { return a > b ? 1 : a == b ? 0 : -1; }
    static int dcmpg(double a, double b) { return a < b ? -1 : a == b ? 0 : 1; }

    static void floatPair(float a, float b) {
        String args = w(a) + " " + w(b);
        emit("vylo_float_fadd", args, 'F', w(a + b));
        emit("vylo_float_fsub", args, 'F', w(a - b));
        emit("vylo_float_fmul", args, 'F', w(a * b));
        emit("vylo_float_fdiv", args, 'F', w(a / b));
        emit("vylo_float_frem", args, 'F', w(a % b));
        emit("vylo_float_fcmpl", args, 'I', w(fcmpl(a, b)));
        emit("vylo_float_fcmpg", args, 'I', w(fcmpg(a, b)));
    }

    static void floatSingle(float a) {
        emit("vylo_float_fneg", w(a), 'F', w(-a));
        emit("vylo_float_f2i", w(a), 'I', w((int) a));
        emit("vylo_float_f2l", w(a), 'J', w((long) a));
        emit("vylo_float_f2d", w(a), 'D', w((double) a));
    }

    static void floatCases() {
        for (float a : FLOATS) {
            for (float b : FLOATS) floatPair(a, b);
            floatSingle(a);
        }
        for (float a : FLOAT_SINGLES) floatSingle(a);
        // Halving the smallest subnormals: ties go to even.
        for (int bits = 1; bits <= 4; bits++) floatPair(Float.intBitsToFloat(bits), 2f);
        for (int i = 0; i < 200; i++) {
            float a = randomFloat();
            floatPair(a, random.nextBoolean() ? randomFloat() : nearFloat(a));
            floatSingle(a);
        }
        // Rounding of integers to float: ties go to even.
        int[] ints = {16777217, 16777219, 16777218, 33554435, Integer.MAX_VALUE, Integer.MIN_VALUE, -16777217, 0, -1};
        for (int a : ints) emit("vylo_float_i2f", w(a), 'F', w((float) a));
        long[] longs = {16777217L, 16777219L, (1L << 53) + (1L << 29) + 1, (1L << 40) + (1L << 16),
                        (1L << 40) + (1L << 16) + 1, (1L << 40) + 3 * (1L << 16)};
        for (long a : longs) { emit("vylo_float_l2f", w(a), 'F', w((float) a)); emit("vylo_float_l2f", w(-a), 'F', w((float) -a)); }
        for (long a : LONGS) emit("vylo_float_l2f", w(a), 'F', w((float) a));
        for (int i = 0; i < 200; i++) {
            int a = random.nextInt() >> random.nextInt(32);
            long l = random.nextLong() >> random.nextInt(64);
            emit("vylo_float_i2f", w(a), 'F', w((float) a));
            emit("vylo_float_l2f", w(l), 'F', w((float) l));
        }
    }

    // ------------------------------------------------------------ double

    static void doublePair(double a, double b) {
        String args = w(a) + " " + w(b);
        emit("vylo_float_dadd", args, 'D', w(a + b));
        emit("vylo_float_dsub", args, 'D', w(a - b));
        emit("vylo_float_dmul", args, 'D', w(a * b));
        emit("vylo_float_ddiv", args, 'D', w(a / b));
        emit("vylo_float_drem", args, 'D', w(a % b));
        emit("vylo_float_dcmpl", args, 'I', w(dcmpl(a, b)));
        emit("vylo_float_dcmpg", args, 'I', w(dcmpg(a, b)));
    }

    static void doubleSingle(double a) {
        emit("vylo_float_dneg", w(a), 'D', w(-a));
        emit("vylo_float_d2i", w(a), 'I', w((int) a));
        emit("vylo_float_d2l", w(a), 'J', w((long) a));
        emit("vylo_float_d2f", w(a), 'F', w((float) a));
    }

    static void doubleCases() {
        for (double a : DOUBLES) {
            for (double b : DOUBLES) doublePair(a, b);
            doubleSingle(a);
        }
        for (double a : DOUBLE_SINGLES) doubleSingle(a);
        for (long bits = 1; bits <= 4; bits++) doublePair(Double.longBitsToDouble(bits), 2.0);
        doublePair(-5.5, 2.0);
        doublePair(-5.5, -2.0);
        // A power of two and an operand whose exponent is 33 below: the
        // difference drops a place, and the bit below the last one decides.
        doublePair(2147483648.0, -0.4966681788762362);
        doublePair(Double.longBitsToDouble(0xf840000000000000L), Double.longBitsToDouble(0x763b7378e1c28f45L));
        doublePair(Double.longBitsToDouble(0x4a30000000000000L), Double.longBitsToDouble(0x482e9c953e6472b3L));
        for (int i = 0; i < 200; i++) {
            double a = randomDouble();
            doublePair(a, random.nextBoolean() ? randomDouble() : nearDouble(a));
            doubleSingle(a);
        }
        // d2f rounding: ties to even, overflow to infinity, underflow to subnormals and zero.
        double[] narrowing = {1.0000000596046448, 1.0000001788139343, 3.4028235677973366e38, 3.4028234663852886e38,
                              7.006492321624085e-46, 7.006492321624087e-46, 1.401298464324817e-45 * 1.5, 1e-50};
        for (double a : narrowing) { doubleSingle(a); doubleSingle(-a); }
        for (int a : INTS) emit("vylo_float_i2d", w(a), 'D', w((double) a));
        long[] longs = {(1L << 53) + 1, (1L << 53) + 3, Long.MAX_VALUE - 1024, 0x7ffffffffffffdffL, 0x7ffffffffffffe00L};
        for (long a : longs) { emit("vylo_float_l2d", w(a), 'D', w((double) a)); emit("vylo_float_l2d", w(-a), 'D', w((double) -a)); }
        for (long a : LONGS) emit("vylo_float_l2d", w(a), 'D', w((double) a));
        for (int i = 0; i < 200; i++) {
            long l = random.nextLong() >> random.nextInt(64);
            emit("vylo_float_l2d", w(l), 'D', w((double) l));
        }
    }

    // ------------------------------------------------------------ wide helpers

    static final BigInteger TWO64 = BigInteger.ONE.shiftLeft(64);

    static BigInteger unsigned(long v) { return BigInteger.valueOf(v).and(TWO64.subtract(BigInteger.ONE)); }

    static void helperCases() {
        long[] values = {0L, 1L, 3L, 0xffffffffL, 0x100000000L, 0x8000000000000000L, -1L, 0x123456789abcdef0L,
                         0x4000000000000000L, 0x7fffffffffffffffL, 1L << 62, (1L << 62) + 12345};
        for (int i = 0; i < 60; i++) {
            long a = random.nextLong() >>> random.nextInt(64);
            long b = random.nextLong() >>> random.nextInt(64);
            int x = random.nextInt() >>> random.nextInt(32);
            int y = random.nextInt() >>> random.nextInt(32);
            helperPair(i < values.length ? values[i] : a, b, x, y == 0 ? 1 : y);
        }
    }

    static void helperPair(long a, long b, int x, int y) {
        BigInteger ua = unsigned(a), ub = unsigned(b);
        emit("Arith.udiv32", w(x) + " " + w(y), 'I', w(Integer.divideUnsigned(x, y)));
        emit("Arith.umul32", w(x) + " " + w(y), 'J', w(Integer.toUnsignedLong(x) * Integer.toUnsignedLong(y)));
        emit("Arith.bitLength", w(x), 'I', w(32 - Integer.numberOfLeadingZeros(x)));
        emit("Arith.mulHigh64", w(a) + " " + w(b), 'W', w(ua.multiply(ub).shiftRight(64).longValue()));
        emit("Arith.isqrt64", w(a), 'I', w(ua.sqrt().intValue()));
        // A dividend whose high word is below the divisor.
        long dividend = (Integer.remainderUnsigned((int) (a >>> 32), y) & 0xffffffffL) << 32 | (a & 0xffffffffL);
        emit("Arith.udiv64by32", w(dividend) + " " + w(y), 'I', w((int) Long.divideUnsigned(dividend, y & 0xffffffffL)));
        if (b != 0) {
            emit("LongMath.udivrem", w(a) + " " + w(b) + " " + w(0), 'J', w(Long.divideUnsigned(a, b)));
            emit("LongMath.udivrem", w(a) + " " + w(b) + " " + w(1), 'J', w(Long.remainderUnsigned(a, b)));
            // fractionDivide needs a < 2b: take a below 2b.
            BigInteger n = ua.mod(ub.shiftLeft(1));
            BigInteger[] qr = n.shiftLeft(62).divideAndRemainder(ub);
            long q = qr[0].longValue() | (qr[1].signum() != 0 ? 1 : 0);
            emit("Arith.fractionDivide", w(n.longValue()) + " " + w(b), 'J', w(q));
        }
    }

    public static void main(String[] args) {
        intCases();
        longCases();
        floatCases();
        doubleCases();
        helperCases();
        StringBuilder all = new StringBuilder();
        for (Map.Entry<String, StringBuilder> e : cases.entrySet()) {
            all.append('[').append(e.getKey()).append("]\n").append(e.getValue());
        }
        System.out.print(all);
    }
}
