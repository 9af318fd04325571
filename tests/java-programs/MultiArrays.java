// Multi-dimensional arrays: every level a fresh array of its own, down to
// the deepest shapes the class-file format allows (255 dimensions).
public class MultiArrays implements Runnable {
    public void run() {
        show("int[3][4]", new int[3][4]);
        show("int[2][3][4]", new int[2][3][4]);
        show("long[2][0][5]", new long[2][0][5]);
        show("Object[2][3][]", new Object[2][3][]);
        show("String[2][2]", new String[2][2]);
        show("byte[2][2][2][2][2][2][2][2][2][2]", new byte[2][2][2][2][2][2][2][2][2][2]);
        show("int[2][1]...[1], 250 dimensions", new int[2][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1]);
        show("int[2][1]...[2]...[1][3], 255 dimensions", new int[2][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][2][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][3]);
        try {
            Object a = new int[2][-1][3];
            System.out.println("no exception " + a);
        } catch (NegativeArraySizeException e) {
            System.out.println("negative size: NegativeArraySizeException");
        }
    }

    // Dimensions seen along element 0, the number of arrays and of leaves,
    // whether any array appears twice, and that the leaves are zero and
    // independent.
    static void show(String what, Object a) {
        int depth = 0;
        for (Object x = a; x instanceof Object[] && ((Object[]) x).length > 0; x = ((Object[]) x)[0]) {
            depth++;
        }
        Object[] seen = new Object[4096];
        int[] counts = new int[3];
        visit(a, seen, counts);
        System.out.println(what + ": reference levels " + depth + ", arrays " + counts[0] + ", leaves "
                + counts[1] + (counts[2] != 0 ? ", shared or dirty" : ", all fresh"));
    }

    static void visit(Object a, Object[] seen, int[] counts) {
        // Iterative: 255 levels of recursion would test the stack, not the arrays.
        Object[] stack = new Object[300];
        int top = 0;
        stack[top++] = a;
        while (top > 0) {
            Object x = stack[--top];
            if (x == null) {
                counts[1]++;
                continue;
            }
            for (int i = 0; i < counts[0] && i < seen.length; i++) {
                if (seen[i] == x) {
                    counts[2]++;
                }
            }
            if (counts[0] < seen.length) {
                seen[counts[0]] = x;
            }
            counts[0]++;
            if (x instanceof Object[]) {
                Object[] o = (Object[]) x;
                for (int i = o.length - 1; i >= 0; i--) {
                    stack[top++] = o[i];
                }
            } else {
                counts[1]++;
                if (x instanceof int[]) {
                    int[] v = (int[]) x;
                    for (int i = 0; i < v.length; i++) {
                        counts[2] += v[i];
                        v[i] = 7;
                    }
                } else if (x instanceof long[]) {
                    long[] v = (long[]) x;
                    for (int i = 0; i < v.length; i++) {
                        counts[2] += (int) v[i];
                        v[i] = 7;
                    }
                } else if (x instanceof byte[]) {
                    byte[] v = (byte[]) x;
                    for (int i = 0; i < v.length; i++) {
                        counts[2] += v[i];
                        v[i] = 7;
                    }
                }
            }
        }
    }
}
