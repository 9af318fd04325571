import java.util.Random;

// Runs the class library's Math (copied as VyloMath by check.sh, its natives
// replaced by the host's Double and Float bit conversions) against the host's
// StrictMath: sqrt, floor, ceil, abs, min and max bit for bit, sin, cos and
// tan within one ulp. Prints a line per group and exits 1 on any mismatch.
public class MathCheck {
    static int failures;

    public static void main(String[] args) {
        int cases = args.length > 0 ? Integer.parseInt(args[0]) : 20000;
        Random random = new Random(20261214L);
        checkSqrt(random, cases);
        checkRounding(random, cases);
        checkMinMax(random, cases);
        checkTrig(random, cases);
        hardestReduction();
        System.out.println(failures == 0 ? "all agree" : failures + " mismatches");
        System.exit(failures == 0 ? 0 : 1);
    }

    // NaNs agree whatever their payloads (the host's follow its processor).
    static void exact(String what, double x, double got, double want) {
        if (Double.isNaN(got) && Double.isNaN(want)) {
            return;
        }
        if (Double.doubleToRawLongBits(got) != Double.doubleToRawLongBits(want)) {
            report(what + "(" + x + ") = " + got + ", host " + want);
        }
    }

    static void report(String line) {
        if (failures++ < 20) {
            System.out.println("MISMATCH " + line);
        }
    }

    static double randomDouble(Random random) {
        return Double.longBitsToDouble(random.nextLong());
    }

    static void checkSqrt(Random random, int cases) {
        double[] fixed = {0.0, -0.0, 1.0, 4.0, 2.0, -1.0, Double.MIN_VALUE, Double.MIN_NORMAL,
                          Double.MAX_VALUE, Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY, Double.NaN,
                          Double.longBitsToDouble(0x000FFFFFFFFFFFFFL), Double.longBitsToDouble(0xFFF8000000000001L)};
        for (double x : fixed) {
            exact("sqrt", x, VyloMath.sqrt(x), StrictMath.sqrt(x));
        }
        for (int i = 0; i < cases; i++) {
            double x = Math.abs(randomDouble(random));
            exact("sqrt", x, VyloMath.sqrt(x), StrictMath.sqrt(x));
            double sub = Double.longBitsToDouble(random.nextLong() & 0x000FFFFFFFFFFFFFL >>> random.nextInt(52));
            exact("sqrt", sub, VyloMath.sqrt(sub), StrictMath.sqrt(sub));
            double huge = Double.longBitsToDouble(0x7FE0000000000000L | (random.nextLong() & 0x001FFFFFFFFFFFFFL));
            exact("sqrt", huge, VyloMath.sqrt(huge), StrictMath.sqrt(huge));
            double square = (double) (random.nextInt() & 0x3FFFFFF) * (random.nextInt() & 0x3FFFFFF);
            exact("sqrt", square, VyloMath.sqrt(square), StrictMath.sqrt(square));
        }
        System.out.println("sqrt " + (5 * cases + fixed.length) + " cases");
    }

    static double roundingCase(Random random) {
        switch (random.nextInt(4)) {
            case 0: return randomDouble(random);
            case 1: return (random.nextDouble() - 0.5) * 4;
            case 2: return (random.nextLong() >> random.nextInt(64)) + (random.nextInt(4) - 2) * 0.25;
            default: return (random.nextDouble() - 0.5) * 4.0E16;
        }
    }

    static void checkRounding(Random random, int cases) {
        double[] fixed = {-0.5, -0.0, 0.0, 2.5E16, -2.5E16, 1.2, -1.2, 0.5, 1.0E16, -1.0E16, 9.999999999999998E15,
                          -9.999999999999998E15, 4.503599627370497E15, Double.NaN, Double.POSITIVE_INFINITY,
                          Double.NEGATIVE_INFINITY, Double.MIN_VALUE, -Double.MIN_VALUE, Long.MAX_VALUE, Long.MIN_VALUE};
        for (int i = 0; i < cases + fixed.length; i++) {
            double x = i < fixed.length ? fixed[i] : roundingCase(random);
            exact("floor", x, VyloMath.floor(x), StrictMath.floor(x));
            exact("ceil", x, VyloMath.ceil(x), StrictMath.ceil(x));
            exact("abs", x, VyloMath.abs(x), StrictMath.abs(x));
            float f = (float) x;
            // The host's abs keeps the sign of a NaN; the sign bit is cleared here.
            if (Float.floatToRawIntBits(VyloMath.abs(f)) != Float.floatToRawIntBits(StrictMath.abs(f))
                    && !(Float.isNaN(f) && Float.floatToRawIntBits(VyloMath.abs(f)) == (Float.floatToRawIntBits(f) & 0x7FFFFFFF))) {
                report("abs(" + f + "f)");
            }
            exact("toDegrees", x, VyloMath.toDegrees(x), x * 180.0 / 3.141592653589793);
            exact("toRadians", x, VyloMath.toRadians(x), x / 180.0 * 3.141592653589793);
        }
        int[] ints = {0, 1, -1, Integer.MIN_VALUE, Integer.MAX_VALUE};
        for (int a : ints) {
            if (VyloMath.abs(a) != Math.abs(a) || VyloMath.abs((long) a << 32) != Math.abs((long) a << 32)) {
                report("abs(" + a + ")");
            }
        }
        System.out.println("floor, ceil, abs, toDegrees, toRadians " + (cases + fixed.length) + " cases");
    }

    static void checkMinMax(Random random, int cases) {
        double[] special = {0.0, -0.0, 1.0, -1.0, Double.NaN, Double.longBitsToDouble(0x7FF0000000000123L),
                            Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY, Double.MIN_VALUE, -Double.MIN_VALUE};
        for (int i = 0; i < cases + special.length * special.length; i++) {
            double a, b;
            if (i < special.length * special.length) {
                a = special[i / special.length];
                b = special[i % special.length];
            } else {
                a = roundingCase(random);
                b = random.nextInt(8) == 0 ? a : roundingCase(random);
            }
            exact("min", a, VyloMath.min(a, b), StrictMath.min(a, b));
            exact("max", a, VyloMath.max(a, b), StrictMath.max(a, b));
            float fa = (float) a, fb = (float) b;
            if (Float.floatToRawIntBits(VyloMath.min(fa, fb)) != Float.floatToRawIntBits(StrictMath.min(fa, fb))
                    || Float.floatToRawIntBits(VyloMath.max(fa, fb)) != Float.floatToRawIntBits(StrictMath.max(fa, fb))) {
                report("float min/max(" + fa + ", " + fb + ")");
            }
            long la = Double.doubleToRawLongBits(a), lb = Double.doubleToRawLongBits(b);
            if (VyloMath.min(la, lb) != Math.min(la, lb) || VyloMath.max(la, lb) != Math.max(la, lb)
                    || VyloMath.min((int) la, (int) lb) != Math.min((int) la, (int) lb)
                    || VyloMath.max((int) la, (int) lb) != Math.max((int) la, (int) lb)) {
                report("int/long min/max(" + la + ", " + lb + ")");
            }
        }
        System.out.println("min, max " + (cases + special.length * special.length) + " cases");
    }

    // Distance in ulps, counting across zero.
    static long ulps(double got, double want) {
        if (Double.isNaN(want)) {
            return Double.isNaN(got) ? 0 : Long.MAX_VALUE;
        }
        long g = Double.doubleToRawLongBits(got), w = Double.doubleToRawLongBits(want);
        g = g < 0 ? Long.MIN_VALUE - g : g;
        w = w < 0 ? Long.MIN_VALUE - w : w;
        return Math.abs(g - w);
    }

    static long[] worst = new long[3];

    static void trig(double x) {
        long s = ulps(VyloMath.sin(x), StrictMath.sin(x));
        long c = ulps(VyloMath.cos(x), StrictMath.cos(x));
        long t = ulps(VyloMath.tan(x), StrictMath.tan(x));
        worst[0] = Math.max(worst[0], s);
        worst[1] = Math.max(worst[1], c);
        worst[2] = Math.max(worst[2], t);
        if (s > 1 || c > 1 || t > 1) {
            report("sin/cos/tan(" + x + " 0x" + Long.toHexString(Double.doubleToRawLongBits(x)) + ") off by "
                   + s + ", " + c + ", " + t + " ulps");
        }
    }

    static void checkTrig(Random random, int cases) {
        double[] fixed = {Math.PI, -Math.PI, 1.0E22, -1.0E22, 1.0E-9, 0.0, -0.0, Double.NaN, Double.POSITIVE_INFINITY,
                          Double.NEGATIVE_INFINITY, Double.MIN_VALUE, Double.MAX_VALUE, Math.PI / 4, Math.PI / 2,
                          Double.longBitsToDouble(0x3FE921FC00000000L), Double.longBitsToDouble(0x3FE921FCFFFFFFFFL),
                          1048576.0, 1048575.9999999999, 0x1.921FB54442D18p+20};
        for (double x : fixed) {
            trig(x);
        }
        for (int i = 0; i < cases; i++) {
            double sign = random.nextBoolean() ? 1 : -1;
            trig(sign * random.nextDouble() * Math.PI / 4);
            trig(sign * random.nextDouble() * 1048576.0);
            trig(sign * Math.pow(10, random.nextDouble() * 22));
            trig(sign * Math.scalb(1.0 + random.nextDouble(), random.nextInt(1024)));
            // The doubles next to k * pi/2.
            double k = Math.floor(Math.pow(2, random.nextDouble() * 40));
            double near = k * (Math.PI / 2);
            trig(Math.nextUp(near));
            trig(near);
            trig(Math.nextDown(near));
        }
        // Every multiple of pi/2 below 2^20, where the short reduction cancels most.
        int multiples = (int) Math.min(40L * cases, 667544);
        for (int k = 1; k < multiples; k++) {
            double near = k * (Math.PI / 2);
            trig(Math.nextUp(near));
            trig(near);
            trig(Math.nextDown(near));
        }
        System.out.println("sin, cos, tan " + (7 * cases + fixed.length + 3 * (multiples - 1)) + " cases, worst " + worst[0] + ", "
                           + worst[1] + ", " + worst[2] + " ulps");
        System.out.println("sin(pi) = " + VyloMath.sin(Math.PI) + ", sin(1.0E22) = " + VyloMath.sin(1.0E22));
    }

    static void hardestReduction() {
        double x = 6381956970095103.0 * Math.pow(2, 797);
        double got = VyloMath.cos(x);
        System.out.println("cos(6381956970095103 * 2^797) = " + got + ", host " + StrictMath.cos(x) + ", "
                           + ulps(got, StrictMath.cos(x)) + " ulps apart");
    }
}
