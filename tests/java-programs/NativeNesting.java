// Java code that recurses through a native method (a constructor that calls
// Class.newInstance) gets a catchable StackOverflowError, as plain recursion
// does, and the thread carries on afterwards.
public class NativeNesting implements Runnable {
    static int depth;

    public static class Nested {
        public Nested() throws Exception {
            depth++;
            Class.forName("NativeNesting$Nested").newInstance();
        }
    }

    static int plain(int n) {
        return plain(n + 1) + 1;
    }

    public void run() {
        for (int round = 0; round < 2; round++) {
            depth = 0;
            try {
                new Nested();
                System.out.println("no overflow");
            } catch (StackOverflowError e) {
                System.out.println("caught StackOverflowError, deep: " + (depth > 20));
            } catch (Throwable t) {
                System.out.println("unexpected " + t);
            }
        }
        try {
            plain(0);
        } catch (StackOverflowError e) {
            System.out.println("plain recursion: StackOverflowError");
        }
        try {
            Object o = Class.forName("NativeNesting$Leaf").newInstance();
            System.out.println("after the overflow: " + o);
        } catch (Throwable t) {
            System.out.println("unexpected " + t);
        }
    }

    public static class Leaf {
        public String toString() {
            return "a leaf";
        }
    }
}
