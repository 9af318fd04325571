// System.arraycopy: overlapping moves within one array in both directions,
// every refusal with the state the destination is left in, and the cases at
// the edges of the bounds.
public class ArrayCopies implements Runnable {
    static String text(int[] a) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < a.length; i++) {
            b.append(i == 0 ? "" : ",").append(a[i]);
        }
        return b.toString();
    }

    static String text(Object[] a) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < a.length; i++) {
            b.append(i == 0 ? "" : ",").append(a[i] instanceof int[] ? "int[]" : String.valueOf(a[i]));
        }
        return b.toString();
    }

    static int[] ints() {
        return new int[] {1, 2, 3, 4, 5, 6, 7, 8};
    }

    // The copy's outcome: the exception's class, or nothing.
    static String copy(Object src, int srcPos, Object dst, int dstPos, int length) {
        try {
            System.arraycopy(src, srcPos, dst, dstPos, length);
            return "ok";
        } catch (RuntimeException e) {
            return e.getClass().getName();
        }
    }

    public void run() {
        int[][] moves = {
            {0, 2, 5}, {2, 0, 5}, {0, 1, 7}, {1, 0, 7}, {3, 3, 4}, {0, 0, 8}, {7, 0, 1}, {0, 7, 1},
            {8, 0, 0}, {0, 8, 0}, {8, 8, 0},
            {0, 0, 9}, {1, 0, 8}, {0, 1, 8}, {9, 0, 0}, {0, 9, 0}, {-1, 0, 1}, {0, -1, 1}, {0, 0, -1},
            {4, 4, 5}, {Integer.MAX_VALUE, 0, 1}, {0, 0, Integer.MAX_VALUE}, {1, 1, Integer.MIN_VALUE},
        };
        for (int i = 0; i < moves.length; i++) {
            int[] a = ints();
            int[] m = moves[i];
            String outcome = copy(a, m[0], a, m[1], m[2]);
            System.out.println("int[] " + m[0] + " -> " + m[1] + " x" + m[2] + ": " + outcome + " " + text(a));
        }

        long[] longs = {1, 2, 3};
        long[] wideOverlap = {10, 20, 30, 40};
        System.arraycopy(wideOverlap, 0, wideOverlap, 1, 3);
        System.out.println("long[] overlap: " + wideOverlap[0] + "," + wideOverlap[1] + "," + wideOverlap[2] + ","
                + wideOverlap[3]);
        char[] chars = "abcdef".toCharArray();
        System.arraycopy(chars, 2, chars, 0, 4);
        System.out.println("char[] overlap: " + new String(chars));
        byte[] bytes = {1, 2, 3, 4, 5};
        System.arraycopy(bytes, 0, bytes, 2, 3);
        System.out.println("byte[] overlap: " + bytes[0] + bytes[1] + bytes[2] + bytes[3] + bytes[4]);

        int[] target = ints();
        System.out.println("null source: " + copy(null, 0, target, 0, 0));
        System.out.println("null destination: " + copy(target, 0, null, 0, 0));
        System.out.println("both null, bad length: " + copy(null, 0, null, 0, -1));
        System.out.println("source not an array: " + copy("abc", 0, target, 0, 1));
        System.out.println("destination not an array: " + copy(target, 0, new Object(), 0, 1));
        System.out.println("int[] into long[]: " + copy(target, 0, longs, 0, 1) + " " + longs[0]);
        System.out.println("int[] into long[], bad bounds: " + copy(target, 0, longs, 0, 99));
        System.out.println("int[] into char[]: " + copy(target, 0, new char[8], 0, 0));
        System.out.println("int[] into Object[]: " + copy(target, 0, new Object[8], 0, 1));
        System.out.println("Object[] into int[]: " + copy(new Object[8], 0, target, 0, 1));
        System.out.println("int[][] into Object[]: " + copy(new int[][] {target}, 0, new Object[1], 0, 1));

        Object[] mixed = {"a", "b", new int[1], "d"};
        String[] strings = {"w", "x", "y", "z"};
        System.out.println("Object[] into String[]: " + copy(mixed, 0, strings, 0, 4) + " " + text(strings));
        String[] fitting = {"w", "x", "y", "z"};
        Object[] onlyStrings = {"p", null, "r"};
        System.out.println("Object[] of Strings into String[]: " + copy(onlyStrings, 0, fitting, 1, 3) + " "
                + text(fitting));
        Object[] objects = {"o", "o", "o", "o"};
        System.out.println("String[] into Object[]: " + copy(strings, 1, objects, 0, 3) + " " + text(objects));
        Object[] shifting = {"a", "b", "c", "d", "e"};
        System.arraycopy(shifting, 0, shifting, 1, 4);
        System.out.println("Object[] overlap up: " + text(shifting));
        System.arraycopy(shifting, 2, shifting, 0, 3);
        System.out.println("Object[] overlap down: " + text(shifting));
        Runnable[] runnables = new Runnable[2];
        Object[] threads = {new Thread(), "not a thread"};
        System.out.println("Object[] into Runnable[]: " + copy(threads, 0, runnables, 0, 2) + " "
                + (runnables[0] == threads[0]) + " " + (runnables[1] == null));
    }
}
