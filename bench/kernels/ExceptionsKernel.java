// An exception thrown two calls deep and caught, every other step.
public final class ExceptionsKernel extends Kernel {
    static final class Failure extends Exception {
        final int code;

        Failure(int code) {
            this.code = code;
        }
    }

    static int deep(int i, int depth) throws Failure {
        if (depth == 0) {
            if ((i & 1) == 0) {
                throw new Failure(i);
            }
            return i;
        }
        return deep(i, depth - 1) + 1;
    }

    public int run(int n) {
        int acc = 0;
        for (int i = 0; i < n; i++) {
            try {
                acc += deep(i, 2);
            } catch (Failure e) {
                acc = acc * 31 + e.code;
            }
        }
        return acc;
    }
}
