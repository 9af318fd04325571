// Statics of both kinds, a class initialiser, virtual, super and interface
// calls, and an exception thrown and caught inside loaded code.
public class LoadedCounter extends LoadedSquare {
    static int calls;
    static String last;
    static Object[] kept = new Object[2];
    static int[] inputs = {3, -2, 7, 0};

    static {
        System.out.println("LoadedCounter initialised");
    }

    public String probe(int n) {
        calls++;
        if (n == 0) {
            throw new IllegalStateException("zero in loaded code after " + calls + " calls");
        }
        last = "call " + calls;
        kept[calls % 2] = new StringBuffer("kept ").append(n).toString();
        String r = super.probe(n);
        try {
            check(n);
            r += " ok";
        } catch (IllegalArgumentException e) {
            r += " caught " + e.getMessage();
        }
        return r + " | " + last + " " + kept[calls % 2];
    }

    protected int next() {
        return inputs[calls % inputs.length];
    }

    static void check(int n) {
        if (n < 0) {
            throw new IllegalArgumentException("negative " + n);
        }
    }
}
