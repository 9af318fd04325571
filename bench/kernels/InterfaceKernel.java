// Interface calls on unrelated classes, one of them implementing two interfaces.
public final class InterfaceKernel extends Kernel {
    interface Mixer {
        int mix(int a, int b);
    }

    interface Named {
        int id();
    }

    static final class Adder implements Mixer {
        public int mix(int a, int b) {
            return a + b;
        }
    }

    static final class Rotator implements Named, Mixer {
        public int id() {
            return 2;
        }

        public int mix(int a, int b) {
            return (a << 5 | a >>> 27) ^ b;
        }
    }

    static final class Multiplier implements Mixer {
        public int mix(int a, int b) {
            return a * 33 + b;
        }
    }

    public int run(int n) {
        Mixer[] mixers = { new Adder(), new Rotator(), new Multiplier(), new Rotator() };
        int acc = 17;
        for (int i = 0; i < n; i++) {
            acc = mixers[i & 3].mix(acc, i);
        }
        return acc;
    }
}
