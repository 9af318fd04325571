// The messages of the exception classes' constructors and what toString
// makes of them.
public class IndexMessages implements Runnable {
    static void show(Throwable t) {
        System.out.println(t.getClass().getName() + " | " + t.getMessage() + " | " + t);
    }

    public void run() {
        int[] indices = {5, -1, 0, Integer.MAX_VALUE, Integer.MIN_VALUE};
        for (int i = 0; i < indices.length; i++) {
            show(new ArrayIndexOutOfBoundsException(indices[i]));
            show(new StringIndexOutOfBoundsException(indices[i]));
        }
        show(new ArrayIndexOutOfBoundsException());
        show(new ArrayIndexOutOfBoundsException("text"));
        show(new StringIndexOutOfBoundsException());
        show(new StringIndexOutOfBoundsException("text"));
        show(new IndexOutOfBoundsException("x"));
        show(new IllegalThreadStateException("y"));
        show(new NumberFormatException());
        show(new java.util.EmptyStackException());
        show(new java.util.NoSuchElementException("z"));
        show(new java.io.EOFException(""));
        show(new Error());
        show(new OutOfMemoryError("full"));
        Object o = new Object() {
            public int hashCode() {
                return -1;
            }
        };
        String s = o.toString();
        System.out.println(s.substring(s.indexOf('@')));
        Object plain = new Object();
        System.out.println(plain.toString().equals(plain.getClass().getName() + "@" + Integer.toHexString(plain.hashCode())));
        System.out.println(System.identityHashCode(null) + " " + (System.identityHashCode(o) == o.hashCode()));
    }
}
