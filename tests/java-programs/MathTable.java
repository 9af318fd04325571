// java.lang.Math over edge cases and pseudo-random arguments, each result
// printed as the hexadecimal bits of its double. The expected output is the
// same program run on the host JVM over a copy of the class library's Math
// (tools/math_check/check.sh expected), which tools/math_check compares with
// the host's StrictMath.
public class MathTable implements Runnable {
    private static native long bits(double x);

    static final double NAN = 0.0 / 0.0;
    static final double INF = 1.0 / 0.0;
    static final double MIN_SUBNORMAL = 4.9E-324;

    static String hex(long v) {
        char[] digits = new char[16];
        for (int i = 15; i >= 0; i--) {
            digits[i] = "0123456789abcdef".charAt((int) v & 15);
            v >>>= 4;
        }
        return new String(digits);
    }

    static void print(String label, double result) {
        System.out.println(label + " " + hex(bits(result)));
    }

    public void run() {
        System.out.println("abs " + Math.abs(Integer.MIN_VALUE) + " " + Math.abs(-7) + " " + Math.abs(Long.MIN_VALUE)
                           + " " + Math.abs(-7L));
        print("abs(-0.0)", Math.abs(-0.0));
        print("abs(-NaN)", Math.abs(-NAN));
        print("abs(-2.5f)", Math.abs(-2.5f));
        print("abs(-0.0f)", Math.abs(-0.0f));
        System.out.println("min/max int long " + Math.min(-3, 2) + " " + Math.max(-3, 2) + " "
                           + Math.min(Long.MIN_VALUE, 1L) + " " + Math.max(Long.MIN_VALUE, 1L));
        print("min(NaN, 1.0)", Math.min(NAN, 1.0));
        print("min(1.0, NaN)", Math.min(1.0, NAN));
        print("min(0.0, -0.0)", Math.min(0.0, -0.0));
        print("min(-0.0, 0.0)", Math.min(-0.0, 0.0));
        print("max(-0.0, 0.0)", Math.max(-0.0, 0.0));
        print("max(0.0, -0.0)", Math.max(0.0, -0.0));
        print("max(1.0, NaN)", Math.max(1.0, NAN));
        print("min(0.0f, -0.0f)", Math.min(0.0f, -0.0f));
        print("max(-0.0f, 0.0f)", Math.max(-0.0f, 0.0f));
        print("min(2.0f, 1.5f)", Math.min(2.0f, 1.5f));
        print("max(2.0f, 1.5f)", Math.max(2.0f, 1.5f));
        print("floor(-0.5)", Math.floor(-0.5));
        print("floor(-0.0)", Math.floor(-0.0));
        print("floor(2.5E16)", Math.floor(2.5E16));
        print("floor(-1.5)", Math.floor(-1.5));
        print("floor(NaN)", Math.floor(NAN));
        print("ceil(-0.5)", Math.ceil(-0.5));
        print("ceil(1.2)", Math.ceil(1.2));
        print("ceil(-INF)", Math.ceil(-INF));
        print("toDegrees(1.0)", Math.toDegrees(1.0));
        print("toRadians(180.0)", Math.toRadians(180.0));
        print("sqrt(-0.0)", Math.sqrt(-0.0));
        print("sqrt(-1.0)", Math.sqrt(-1.0));
        print("sqrt(-INF)", Math.sqrt(-INF));
        print("sqrt(-NaN)", Math.sqrt(-NAN));
        print("sqrt(INF)", Math.sqrt(INF));
        print("sqrt(4.0)", Math.sqrt(4.0));
        print("sqrt(2.0)", Math.sqrt(2.0));
        print("sqrt(min subnormal)", Math.sqrt(MIN_SUBNORMAL));
        print("sqrt(1.7976931348623157E308)", Math.sqrt(1.7976931348623157E308));
        print("sin(1.0E-9)", Math.sin(1.0E-9));
        print("cos(1.0E-9)", Math.cos(1.0E-9));
        print("tan(1.0E-9)", Math.tan(1.0E-9));
        print("sin(NaN)", Math.sin(NAN));
        print("cos(INF)", Math.cos(INF));
        print("sin(pi)", Math.sin(Math.PI));
        print("cos(pi)", Math.cos(Math.PI));
        print("tan(pi/4)", Math.tan(Math.PI / 4));
        print("sin(1.0E22)", Math.sin(1.0E22));
        print("sin(-1.0E22)", Math.sin(-1.0E22));
        print("cos(1.0E22)", Math.cos(1.0E22));
        print("tan(1.0E22)", Math.tan(1.0E22));
        double hardest = 6381956970095103.0;
        for (int i = 0; i < 797; i++) {
            hardest *= 2.0;
        }
        print("cos(6381956970095103 * 2^797)", Math.cos(hardest));

        // Digests of pseudo-random arguments below pi/4, below 2^20 (the
        // short reduction) and up to 1e300 (the table's).
        long seed = 20261214L;
        double[] scales = {0.785, 1048576.0, 1.0E22, 1.0E300};
        String[] names = {"pi/4", "2^20", "1e22", "1e300"};
        for (int s = 0; s < scales.length; s++) {
            long digest = 0;
            for (int i = 0; i < 150; i++) {
                seed = seed * 6364136223846793005L + 1442695040888963407L;
                double x = (double) (seed >> 11) / 4503599627370496.0 * scales[s] / 1024.0;
                digest = digest * 31 + bits(Math.sin(x));
                digest = digest * 31 + bits(Math.cos(x));
                digest = digest * 31 + bits(Math.tan(x));
                digest = digest * 31 + bits(Math.sqrt(Math.abs(x)));
                digest = digest * 31 + bits(Math.floor(x)) + bits(Math.ceil(x / 1.0E10));
            }
            System.out.println("digest below " + names[s] + " " + hex(digest));
        }
    }
}
