import java.io.IOException;
import java.math.BigDecimal;
import java.math.BigInteger;
import java.math.MathContext;
import java.math.RoundingMode;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;

// Prints the 2/pi table of java.lang.Math: 82 chars of 15 bits, most
// significant first, holding 54 zero bits and then the bits of 2/pi after the
// binary point. With a path to Math.java it checks that the source holds
// exactly this text instead, and exits 1 when it does not.
public class TwoOverPiTable {
    static final int CHARS = 82;
    static final int LEADING_ZEROS = 54;

    public static void main(String[] args) throws IOException {
        String text = declaration(table());
        if (args.length == 0) {
            System.out.print(text);
            return;
        }
        String source = new String(Files.readAllBytes(Paths.get(args[0])), StandardCharsets.UTF_8);
        if (!source.contains(text)) {
            System.err.println(args[0] + " does not hold the current 2/pi table:");
            System.err.print(text);
            System.exit(1);
        }
    }

    // pi = 16 atan(1/5) - 4 atan(1/239), to 450 digits (about 1490 bits).
    static BigDecimal pi(MathContext mc) {
        return arctanOfInverse(5, mc).multiply(BigDecimal.valueOf(16))
                .subtract(arctanOfInverse(239, mc).multiply(BigDecimal.valueOf(4)), mc);
    }

    static BigDecimal arctanOfInverse(int n, MathContext mc) {
        BigDecimal x = BigDecimal.ONE.divide(BigDecimal.valueOf(n), mc);
        BigDecimal x2 = x.multiply(x, mc);
        BigDecimal term = x;
        BigDecimal sum = x;
        BigDecimal limit = BigDecimal.ONE.movePointLeft(mc.getPrecision() + 5);
        for (int k = 1; term.abs().compareTo(limit) > 0; k++) {
            term = term.multiply(x2, mc).negate();
            sum = sum.add(term.divide(BigDecimal.valueOf(2 * k + 1), mc), mc);
        }
        return sum;
    }

    static char[] table() {
        MathContext mc = new MathContext(450, RoundingMode.HALF_EVEN);
        int fractionBits = CHARS * 15 - LEADING_ZEROS;
        BigDecimal twoOverPi = BigDecimal.valueOf(2).divide(pi(mc), mc);
        BigInteger bits = twoOverPi.multiply(new BigDecimal(BigInteger.ONE.shiftLeft(fractionBits)), mc)
                .setScale(0, RoundingMode.FLOOR).toBigInteger();
        char[] chars = new char[CHARS];
        for (int i = 0; i < CHARS; i++) {
            chars[i] = (char) bits.shiftRight((CHARS - 1 - i) * 15).intValue();
            chars[i] &= 0x7FFF;
        }
        return chars;
    }

    static String declaration(char[] chars) {
        StringBuilder out = new StringBuilder();
        out.append("    private static final String TWO_OVER_PI =\n");
        for (int i = 0; i < chars.length; i += 8) {
            out.append(i == 0 ? "        \"" : "        + \"");
            for (int j = i; j < Math.min(i + 8, chars.length); j++) {
                // Java turns unicode escapes into chars before it reads strings: these would end the literal.
                if (chars[j] == '\n' || chars[j] == '\r' || chars[j] == '"' || chars[j] == '\\') {
                    throw new IllegalStateException("char " + j + " cannot be written as an escape");
                }
                out.append(String.format("\\u%04x", (int) chars[j]));
            }
            out.append(i + 8 >= chars.length ? "\";\n" : "\"\n");
        }
        return out.toString();
    }
}
