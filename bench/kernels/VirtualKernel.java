// Virtual calls through an abstract class with three overriding subclasses.
public final class VirtualKernel extends Kernel {
    abstract static class Step {
        final int k;

        Step(int k) {
            this.k = k;
        }

        abstract int apply(int x);
    }

    static final class AddStep extends Step {
        AddStep(int k) {
            super(k);
        }

        int apply(int x) {
            return x + k;
        }
    }

    static final class MulStep extends Step {
        MulStep(int k) {
            super(k);
        }

        int apply(int x) {
            return x * k;
        }
    }

    static final class XorStep extends Step {
        XorStep(int k) {
            super(k);
        }

        int apply(int x) {
            return (x ^ k) >>> 1;
        }
    }

    public int run(int n) {
        Step[] steps = { new AddStep(3), new MulStep(5), new XorStep(0x5A5A5A5A), new AddStep(7) };
        int acc = 1;
        for (int i = 0; i < n; i++) {
            acc = steps[i & 3].apply(acc) + i;
        }
        return acc;
    }
}
