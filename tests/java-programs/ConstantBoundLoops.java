// Loops bounded by a local that only ever holds one constant: such an
// inner loop leaves the thread switch to the loop around it, which must
// still let another thread run; collections inside it keep the arrays the
// loop walks (and the arrays it indexes unchecked); a null or short row still throws where it is read.
// Rows read once before such a loop: the same, with the row moved by a
// collection between the loops and the throw after the pass's earlier stores.
public class ConstantBoundLoops implements Runnable {
    static volatile boolean otherDone, secondDone;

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

        Thread second = new Thread() {
            public void run() {
                secondDone = true;
            }
        };
        second.start();
        s = 0;
        int[][] fresh = new int[size][size];
        while (!secondDone) {
            for (int i = 0; i < size; i++) {
                int[] moved = new int[1 + (i & 7)];  // collects under heap stress
                for (int k = 0; k < size; k++) {
                    s = s * 31 + fresh[i][k] + moved.length;
                    fresh[i][k] = s & 15;
                }
            }
        }
        System.out.println("the other thread ran during the row loops: " + secondDone);
        System.out.println("row loops: " + hoistedRows(-1) + " / " + hoistedRows(0) + " / " + hoistedRows(5));
    }

    // Row 3 as made (-1), null (0) or of length `row`.
    static String hoistedRows(int row) {
        int size = 8, s = 0, k = 0, i = 0;
        int[][] a = new int[size][size];
        int[] seen = new int[size];
        for (i = 0; i < size; i++) {
            for (int j = 0; j < size; j++) {
                a[i][j] = i * 8 + j;
            }
        }
        if (row >= 0) a[3] = row == 0 ? null : new int[row];
        String end = "done";
        try {
            for (i = 0; i < size; i++) {
                for (k = 0; k < size; k++) {
                    seen[k] = i * 100 + k;
                    s = s * 31 + a[i][k];
                    a[i][k] = s & 7;
                }
            }
        } catch (NullPointerException e) {
            end = "NullPointerException";
        } catch (ArrayIndexOutOfBoundsException e) {
            end = "ArrayIndexOutOfBoundsException";
        }
        int h = 0;
        for (int j = 0; j < size; j++) h = h * 31 + seen[j];
        return end + " at " + i + "," + k + " " + s + " " + h;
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
