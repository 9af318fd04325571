// Double sums and differences whose rounding the bit below the last place
// decides: a power of two and an operand whose exponent is 32 to 34 below, as
// literals and pseudo-random. Each result is printed as a whole number of
// its last place (scaling by a power of two and (long) are exact there).
public class FloatRounding implements Runnable {
    static final double TWO_22 = 4194304.0;  // 2^31 - x, for 0 < x < 1, has the last place 2^-22

    public void run() {
        double big = 2147483648.0;
        double small = -0.4966681788762362;
        System.out.println((long) ((big + small) * TWO_22));
        System.out.println((long) ((small + big) * TWO_22));
        System.out.println((long) ((big - -small) * TWO_22));
        System.out.println((long) ((-big - small) * TWO_22));

        long seed = 20261214L;
        long sums = 0, differences = 0;
        for (int i = 0; i < 4000; i++) {
            seed = seed * 6364136223846793005L + 1442695040888963407L;
            long significand = (seed >>> 11) | (1L << 52);
            int apart = 32 + (int) ((seed >>> 4) & 3) % 3;
            double b = (double) significand / (double) (1L << (21 + apart));  // in [2^(31 - apart), 2^(32 - apart))
            differences = differences * 31 + (long) ((big - b) * TWO_22);
            differences = differences * 31 + (long) ((-b + big) * TWO_22);
            sums = sums * 31 + (long) ((big + b) * (TWO_22 / 2));  // above 2^31 the last place is 2^-21
        }
        System.out.println(differences);
        System.out.println(sums);
    }
}
