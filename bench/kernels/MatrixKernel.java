// Multiplies two 100 x 100 int matrices held as int[][], n times, the
// product feeding back into the first factor.
public final class MatrixKernel extends Kernel {
    public int run(int n) {
        int size = 100;
        int[][] a = new int[size][size];
        int[][] b = new int[size][size];
        int[][] c = new int[size][size];
        for (int i = 0; i < size; i++) {
            for (int j = 0; j < size; j++) {
                a[i][j] = (i * 7 + j * 3) & 15;
                b[i][j] = (i ^ j) - 8;
            }
        }
        int sum = 0;
        for (int r = 0; r < n; r++) {
            for (int i = 0; i < size; i++) {
                for (int j = 0; j < size; j++) {
                    int s = 0;
                    for (int k = 0; k < size; k++) {
                        s += a[i][k] * b[k][j];
                    }
                    c[i][j] = s;
                }
            }
            for (int i = 0; i < size; i++) {
                for (int j = 0; j < size; j++) {
                    sum = sum * 31 + c[i][j];
                    a[i][j] = (c[i][j] >> 4) & 15;
                }
            }
        }
        return sum;
    }
}
