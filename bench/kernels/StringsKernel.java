// String building by concatenation, then the built string's hash code.
public final class StringsKernel extends Kernel {
    public int run(int n) {
        int acc = 0;
        for (int i = 0; i < n; i++) {
            String s = "item" + i + ',' + (i * 7 - 500) + ";";
            acc = acc * 31 + s.hashCode() + s.length();
        }
        return acc;
    }
}
