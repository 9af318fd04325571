// Loops bounded by a local that only ever holds one constant: such an
// inner loop leaves the thread switch to the loop around it, which must
// still let another thread run; collections inside it keep the arrays the
// loop walks (and the arrays it indexes unchecked); a null or short row still throws where it is read.
public class ConstantBoundLoops implements Runnable {
    static volatile boolean otherDone;

    public void run() {
        Thread other = new Thread() {
            public void run() {
                otherDone = true;
            }
        };
        other.start();
        int size = 100, rounds = 0, s = 0;
        int[][] a = square(size);
        while (!otherDone) {
            for (int k = 0; k < size; k++) {
                s = s * 31 + a[rounds % size][k];
            }
            rounds++;
        }
        System.out.println("the other thread ran during the loop: " + otherDone);

        System.out.println("product: " + product(a, square(size)));
        System.out.println("with allocations: " + allocating(a));
        a[7] = null;
        System.out.println("null row: " + rowSum(a, 7));
        a[8] = new int[50];
        System.out.println("short row: " + rowSum(a, 8));
        System.out.println("whole row: " + rowSum(a, 9));
    }

    static int[][] square(int size) {
        int[][] m = new int[size][size];
        for (int i = 0; i < size; i++) {
            for (int j = 0; j < size; j++) {
                m[i][j] = (i * 7 + j * 3) & 15;
            }
        }
        return m;
    }

    static int product(int[][] a, int[][] b) {
        int size = 100, sum = 0;
        for (int i = 0; i < size; i++) {
            for (int j = 0; j < size; j++) {
                int s = 0;
                for (int k = 0; k < size; k++) {
                    s += a[i][k] * b[k][j];
                }
                sum = sum * 31 + s;
            }
        }
        return sum;
    }

    // Arrays made in the inner loop: under heap stress each collects.
    static int allocating(int[][] a) {
        int size = 100, sum = 0;
        int[][] kept = new int[3][];
        int[] sums = new int[size];
        for (int i = 0; i < 4; i++) {
            for (int k = 0; k < size; k++) {
                kept[k % 3] = new int[2];
                sums[k] += a[i][k] + kept[k % 3].length;
            }
        }
        for (int k = 0; k < size; k++) {
            sum = sum * 31 + sums[k];
        }
        for (int i = 0; i < 4; i++) {
            int[] row = a[i];
            for (int k = 0; k < size; k++) {
                kept[k % 3] = new int[1 + (k & 3)];
                kept[k % 3][0] = row[k];
                sum = sum * 31 + kept[0][0] + row[k] + a[i][k];
            }
        }
        return sum;
    }

    static String rowSum(int[][] a, int i) {
        int size = 100, s = 0, k = 0;
        try {
            for (k = 0; k < size; k++) {
                s += a[i][k];
            }
            return "" + s;
        } catch (NullPointerException e) {
            return "NullPointerException at " + k;
        } catch (ArrayIndexOutOfBoundsException e) {
            return "ArrayIndexOutOfBoundsException at " + k;
        }
    }
}
