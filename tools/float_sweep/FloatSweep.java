// The host JVM's answers for a sweep of pseudo-random float and double
// operations. The unit test float_sweep_test.cpp (through
// tests/unit/float_sweep_cases.cpp) makes the same operands from the same
// seed, so only results travel: digests per block for the checked-in table,
// or every result for the long runs of bench/float_sweep.sh.
//
//   java FloatSweep digests [seed cases block]   the table tests/fixtures/float_sweep.txt
//   java FloatSweep results seed cases [op...]   8 bytes per case, little-endian, op by op
// (seeds in hexadecimal; tools/float_sweep/sweep.sh compiles and runs it)
//
// The operand classes (keep them equal to float_sweep_cases.cpp, in the same
// order of random draws): any bit pattern, ordinary values, a power of two
// against a much smaller operand, sums near a rounding tie, cancellation,
// short significands (exact and tied products), quotients near a tie, tiny
// and subnormal values, special values, huge values, nearly equal operands;
// for the conversions also integer ranges and their limits and the ties,
// underflow and overflow of narrowing.
import java.io.BufferedOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.util.ArrayList;
import java.util.List;

public class FloatSweep {
    static final long DEFAULT_SEED = 0x5EED0F10A7L;
    static final int DEFAULT_CASES = 65536;  // per operation
    static final int DEFAULT_BLOCK = 8192;

    // SplitMix64.
    static final class Rng {
        long state;
        Rng(long seed) { state = seed; }
        long next() {
            long z = (state += 0x9E3779B97F4A7C15L);
            z = (z ^ (z >>> 30)) * 0xBF58476D1CE4E5B9L;
            z = (z ^ (z >>> 27)) * 0x94D049BB133111EBL;
            return z ^ (z >>> 31);
        }
        int below(int n) { return (int) (((next() >>> 32) * n) >>> 32); }
        long bit() { return next() >>> 63; }
    }

    static long mask(int k) { return k >= 64 ? -1L : (1L << k) - 1; }
    static int clamp(int v, int lo, int hi) { return Math.max(lo, Math.min(hi, v)); }

    // v with its low t bits a tie (10..0) or one below or above it.
    static long tieTail(Rng r, long v, int t) {
        int kind = r.below(3);
        if (t == 0) return v;
        long half = 1L << (t - 1);
        long tail = kind == 0 ? half : kind == 1 ? half - 1 : half + 1;
        return (v & ~mask(t)) | (tail & mask(t));
    }

    static final class Format {
        final int width, frac, bias, maxExp;
        final long fracMask, widthMask, sign;
        final long[] specials;
        Format(int width, int frac) {
            this.width = width;
            this.frac = frac;
            int expBits = width - 1 - frac;
            bias = (1 << (expBits - 1)) - 1;
            maxExp = (1 << expBits) - 2;
            fracMask = mask(frac);
            widthMask = mask(width);
            sign = 1L << (width - 1);
            long inf = (long) (maxExp + 1) << frac;
            long one = (long) bias << frac;
            long max = inf - 1;
            specials = new long[] {0, sign, inf, sign | inf, inf | (1L << (frac - 1)), inf | 1,
                                   sign | inf | 0x12345, max, sign | max, 1L << frac, 1, sign | 1, fracMask, one,
                                   sign | one, one + (1L << frac)};
        }
        long make(long s, int e, long f) { return (s << (width - 1)) | ((long) e << frac) | (f & fracMask); }
        long random(Rng r) { return r.next() & widthMask; }
        int ordinaryExp(Rng r) { return bias - 30 + r.below(60); }
        long ordinary(Rng r) { return make(r.bit(), ordinaryExp(r), r.next()); }
        long special(Rng r) { return specials[r.below(specials.length)]; }
        long shortFrac(Rng r) {
            int k = r.below(frac + 1);
            return k == 0 ? 0 : (r.next() >>> (64 - k)) << (frac - k);
        }
    }

    static final Format FLOAT = new Format(32, 23), DOUBLE = new Format(64, 52);

    static long[] pair(Format f, Rng r) {
        long a, b;
        switch (r.below(11)) {
            case 0: a = f.random(r); b = f.random(r); break;
            case 1: a = f.ordinary(r); b = f.ordinary(r); break;
            case 2: {  // a power of two and an operand whose exponent is 18 to 28 (float) or 28 to 38 (double) below
                int e = f.frac + 20 + r.below(f.maxExp - f.frac - 19);
                int d = (f.width == 64 ? 28 : 18) + r.below(11);
                long s = r.bit();
                a = f.make(s, e, 0);
                long sb = r.below(4) == 0 ? s : 1 - s;
                long fb = r.below(2) == 0 ? r.next() : tieTail(r, r.next(), r.below(f.frac + 1));
                b = f.make(sb, e - d, fb);
                if (r.bit() != 0) { long t = a; a = b; b = t; }
                break;
            }
            case 3: {  // the bits shifted out in alignment near a tie
                int e = f.frac + 10 + r.below(f.maxExp - f.frac - 9);
                int d = 1 + r.below(f.frac + 8);
                a = f.make(r.bit(), e, r.next());
                int t = clamp(d - 1 + r.below(3), 0, f.frac);
                b = f.make(r.bit(), e - d, tieTail(r, r.next(), t));
                if (r.bit() != 0) { long t2 = a; a = b; b = t2; }
                break;
            }
            case 4: {  // cancellation
                a = r.bit() != 0 ? f.random(r) : f.ordinary(r);
                b = a ^ ((r.next() & f.fracMask) >>> r.below(f.frac));
                if (r.bit() != 0) b ^= f.sign;
                if (r.below(4) == 0) b += 1L << f.frac;
                break;
            }
            case 5:  // short significands
                a = f.make(r.bit(), f.ordinaryExp(r), f.shortFrac(r));
                b = f.make(r.bit(), f.ordinaryExp(r), f.shortFrac(r));
                break;
            case 6: {  // a / b close to a tie: a = b * q for an odd q one bit too long, cut
                int k = r.below(10);
                long mb = (1L << k) | (k == 0 ? 0 : r.next() >>> (64 - k));
                long q = (1L << (f.frac + 1)) | (r.next() & mask(f.frac + 1)) | 1;
                long p = mb * q;
                int n = 64 - Long.numberOfLeadingZeros(p);
                p = (p >>> (n - (f.frac + 1))) + r.below(3) - 1;
                a = f.make(r.bit(), f.ordinaryExp(r), p);
                b = f.make(r.bit(), f.ordinaryExp(r), mb << (f.frac - k));
                break;
            }
            case 7: {  // tiny operands and results
                int m = r.below(3);
                int ea, eb;
                if (m == 0) {
                    ea = r.below(3);
                    eb = r.below(3);
                } else if (m == 1) {  // products near underflow
                    ea = 1 + r.below(f.bias);
                    eb = clamp(f.bias - ea + 5 - r.below(f.frac + 10), 0, f.maxExp);
                } else {  // quotients near underflow
                    ea = r.below(f.bias);
                    eb = clamp(ea + f.bias - 5 + r.below(f.frac + 10), 0, f.maxExp);
                }
                a = f.make(r.bit(), ea, r.next());
                b = f.make(r.bit(), eb, r.next());
                break;
            }
            case 8:
                a = f.special(r);
                b = r.bit() != 0 ? f.special(r) : f.random(r);
                if (r.bit() != 0) { long t = a; a = b; b = t; }
                break;
            case 9:  // huge operands and results
                a = f.make(r.bit(), f.maxExp - r.below(f.frac), r.next());
                b = f.make(r.bit(), r.bit() != 0 ? f.maxExp - r.below(f.frac) : f.bias + r.below(f.bias), r.next());
                break;
            default: {  // equal, opposite or neighbouring
                a = r.bit() != 0 ? f.random(r) : f.ordinary(r);
                int m = r.below(4);
                b = m == 0 ? a : m == 1 ? a ^ f.sign : a + (r.bit() != 0 ? 1 : -1);
                break;
            }
        }
        return new long[] {a & f.widthMask, b & f.widthMask};
    }

    static long single(Format f, Rng r) {
        long v;
        switch (r.below(8)) {
            case 0: v = f.random(r); break;
            case 1:  // the integer range, sometimes whole numbers
                v = f.make(r.bit(), f.bias - 2 + r.below(68),
                           r.bit() != 0 ? r.next() : r.next() & ~mask(r.below(f.frac + 1)));
                break;
            case 2: {  // next to 2^31 and 2^63
                int e = f.bias + (r.bit() != 0 ? 31 : 63) - r.below(2);
                long fr = r.bit() != 0 ? (r.next() & 7) : f.fracMask - (r.next() & 7);
                v = f.make(r.bit(), e, fr);
                break;
            }
            case 3:  // narrowing ties
                v = f.make(r.bit(), f.bias - 126 + r.below(254),
                           tieTail(r, r.next(), clamp(f.frac - 23 + r.below(3) - 1, 0, f.frac)));
                break;
            case 4:  // narrowing to subnormals and zero
                v = f.make(r.bit(), Math.max(0, f.bias - 126 - r.below(28)), tieTail(r, r.next(), r.below(f.frac + 1)));
                break;
            case 5: {  // narrowing overflow
                int e = Math.min(f.maxExp, f.bias + 127 - r.below(2));
                long fr = r.bit() != 0 ? f.fracMask - (r.next() & mask(r.below(f.frac)))
                                       : tieTail(r, f.fracMask, r.below(f.frac + 1));
                v = f.make(r.bit(), e, fr);
                break;
            }
            case 6: v = f.special(r); break;
            default: v = f.make(r.bit(), 0, r.next()); break;
        }
        return v & f.widthMask;
    }

    static final long[] INT_SPECIALS = {0, 1, -1, Integer.MIN_VALUE, Integer.MAX_VALUE, 1 << 24, (1 << 24) + 1,
                                        -(1 << 24) - 1};
    static final long[] LONG_SPECIALS = {0, 1, -1, Long.MIN_VALUE, Long.MAX_VALUE, 1L << 53, (1L << 53) + 1,
                                         -(1L << 53) - 1,
                                         (1L << 24) + 1, Long.MAX_VALUE - 511, Long.MAX_VALUE - 512};

    // An int (width 32) or a long (width 64).
    static long integer(int width, Rng r) {
        long v;
        switch (r.below(4)) {
            case 0: v = r.next(); break;
            case 1: v = width == 32 ? (long) (int) (r.next() >>> 32) >> r.below(32) : r.next() >> r.below(64); break;
            case 2: {  // ties of the conversions to float and double
                int n = 1 + r.below(width - 1);
                v = (1L << (n - 1)) | (r.next() & mask(n - 1));
                int precision = width == 32 || r.bit() != 0 ? 24 : 53;
                v = tieTail(r, v, clamp(n - precision + r.below(3) - 1, 0, n - 1));
                if (r.bit() != 0) v = -v;
                break;
            }
            default: {
                long[] specials = width == 32 ? INT_SPECIALS : LONG_SPECIALS;
                v = specials[r.below(specials.length)];
            }
        }
        return v & mask(width);
    }

    // ------------------------------------------------------------ operations

    interface Op { long apply(long a, long b); }

    static final class Operation {
        final String name;
        final char operands;  // F float pair, D double pair, f float, d double, i int, j long
        final char result;    // F, D, I, J
        final Op op;
        Operation(String name, char operands, char result, Op op) {
            this.name = name;
            this.operands = operands;
            this.result = result;
            this.op = op;
        }
    }

    static float f(long v) { return Float.intBitsToFloat((int) v); }
    static double d(long v) { return Double.longBitsToDouble(v); }
    static long bits(float v) { return Float.floatToRawIntBits(v) & 0xFFFFFFFFL; }
    static long bits(double v) { return Double.doubleToRawLongBits(v); }
    static long i(int v) { return v & 0xFFFFFFFFL; }
    static int cmpl(double a, double b) { return a > b ? 1 : a == b ? 0 : -1; }
    static int cmpg(double a, double b) { return a < b ? -1 : a == b ? 0 : 1; }

    // In the order of float_sweep_cases.cpp: the index seeds each stream.
    static final Operation[] OPERATIONS = {
        new Operation("vylo_float_fadd", 'F', 'F', (a, b) -> bits(f(a) + f(b))),
        new Operation("vylo_float_fsub", 'F', 'F', (a, b) -> bits(f(a) - f(b))),
        new Operation("vylo_float_fmul", 'F', 'F', (a, b) -> bits(f(a) * f(b))),
        new Operation("vylo_float_fdiv", 'F', 'F', (a, b) -> bits(f(a) / f(b))),
        new Operation("vylo_float_frem", 'F', 'F', (a, b) -> bits(f(a) % f(b))),
        new Operation("vylo_float_fcmpl", 'F', 'I', (a, b) -> i(cmpl(f(a), f(b)))),
        new Operation("vylo_float_fcmpg", 'F', 'I', (a, b) -> i(cmpg(f(a), f(b)))),
        new Operation("vylo_float_dadd", 'D', 'D', (a, b) -> bits(d(a) + d(b))),
        new Operation("vylo_float_dsub", 'D', 'D', (a, b) -> bits(d(a) - d(b))),
        new Operation("vylo_float_dmul", 'D', 'D', (a, b) -> bits(d(a) * d(b))),
        new Operation("vylo_float_ddiv", 'D', 'D', (a, b) -> bits(d(a) / d(b))),
        new Operation("vylo_float_drem", 'D', 'D', (a, b) -> bits(d(a) % d(b))),
        new Operation("vylo_float_dcmpl", 'D', 'I', (a, b) -> i(cmpl(d(a), d(b)))),
        new Operation("vylo_float_dcmpg", 'D', 'I', (a, b) -> i(cmpg(d(a), d(b)))),
        new Operation("vylo_float_fneg", 'f', 'F', (a, b) -> bits(-f(a))),
        new Operation("vylo_float_f2i", 'f', 'I', (a, b) -> i((int) f(a))),
        new Operation("vylo_float_f2l", 'f', 'J', (a, b) -> (long) f(a)),
        new Operation("vylo_float_f2d", 'f', 'D', (a, b) -> bits((double) f(a))),
        new Operation("vylo_float_dneg", 'd', 'D', (a, b) -> bits(-d(a))),
        new Operation("vylo_float_d2i", 'd', 'I', (a, b) -> i((int) d(a))),
        new Operation("vylo_float_d2l", 'd', 'J', (a, b) -> (long) d(a)),
        new Operation("vylo_float_d2f", 'd', 'F', (a, b) -> bits((float) d(a))),
        new Operation("vylo_float_i2f", 'i', 'F', (a, b) -> bits((float) (int) a)),
        new Operation("vylo_float_i2d", 'i', 'D', (a, b) -> bits((double) (int) a)),
        new Operation("vylo_float_l2f", 'j', 'F', (a, b) -> bits((float) a)),
        new Operation("vylo_float_l2d", 'j', 'D', (a, b) -> bits((double) a)),
    };

    // Java leaves NaN patterns open: every NaN counts as the canonical one.
    static long canonical(char kind, long v) {
        if (kind == 'F' && (v & 0x7FFFFFFFL) > 0x7F800000L) return 0x7FC00000L;
        if (kind == 'D' && (v & Long.MAX_VALUE) > 0x7FF0000000000000L) return 0x7FF8000000000000L;
        return v;
    }

    static Rng stream(long seed, int index) { return new Rng(seed ^ ((index + 1) * 0x9E3779B97F4A7C15L)); }

    // The result of the next case of an operation's stream.
    static long nextResult(Operation o, Rng r) {
        long a, b = 0;
        switch (o.operands) {
            case 'F': { long[] p = pair(FLOAT, r); a = p[0]; b = p[1]; break; }
            case 'D': { long[] p = pair(DOUBLE, r); a = p[0]; b = p[1]; break; }
            case 'f': a = single(FLOAT, r); break;
            case 'd': a = single(DOUBLE, r); break;
            case 'i': a = integer(32, r); break;
            default: a = integer(64, r); break;
        }
        return canonical(o.result, o.op.apply(a, b));
    }

    static final long DIGEST_START = 0xCBF29CE484222325L, DIGEST_PRIME = 0x100000001B3L;

    static long hex(String text) {
        return Long.parseUnsignedLong(text.startsWith("0x") ? text.substring(2) : text, 16);
    }

    public static void main(String[] args) throws IOException {
        if (args.length >= 1 && args[0].equals("digests")) {
            long seed = args.length > 1 ? hex(args[1]) : DEFAULT_SEED;
            int cases = args.length > 2 ? Integer.parseInt(args[2]) : DEFAULT_CASES;
            int block = args.length > 3 ? Integer.parseInt(args[3]) : DEFAULT_BLOCK;
            StringBuilder out = new StringBuilder();
            out.append(String.format("seed %x cases %d block %d%n", seed, cases, block));
            for (int index = 0; index < OPERATIONS.length; index++) {
                Operation o = OPERATIONS[index];
                Rng r = stream(seed, index);
                for (int first = 0; first < cases; first += block) {
                    long h = DIGEST_START;
                    for (int c = first; c < Math.min(cases, first + block); c++) {
                        h = (h ^ nextResult(o, r)) * DIGEST_PRIME;
                    }
                    out.append(String.format("%s %d %016x%n", o.name, first / block, h));
                }
            }
            System.out.print(out);
        } else if (args.length >= 3 && args[0].equals("results")) {
            long seed = hex(args[1]);
            long cases = Long.parseLong(args[2]);
            List<Integer> chosen = new ArrayList<>();
            for (int index = 0; index < OPERATIONS.length; index++) {
                boolean wanted = args.length == 3;
                for (int k = 3; k < args.length; k++) wanted |= OPERATIONS[index].name.endsWith(args[k]);
                if (wanted) chosen.add(index);
            }
            OutputStream out = new BufferedOutputStream(System.out, 1 << 16);
            byte[] word = new byte[8];
            for (int index : chosen) {
                Rng r = stream(seed, index);
                for (long c = 0; c < cases; c++) {
                    long v = nextResult(OPERATIONS[index], r);
                    for (int k = 0; k < 8; k++) word[k] = (byte) (v >>> (8 * k));
                    out.write(word);
                }
            }
            out.flush();
        } else {
            System.err.println("usage: FloatSweep digests [seed cases block] | results seed cases [op...]");
            System.exit(2);
        }
    }
}
