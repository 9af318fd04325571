// Three nested int loops around a multiply, an xor and a shift.
public final class LoopsKernel extends Kernel {
    public int run(int n) {
        int acc = 0;
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < 100; j++) {
                for (int k = 0; k < 10; k++) {
                    acc += (i ^ j) * k + (acc >>> 7);
                }
            }
        }
        return acc;
    }
}
