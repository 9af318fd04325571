// A heap filled with small live objects ends in an OutOfMemoryError that
// nothing catches, before anything was printed: it is printed all the same
// and the thread ends as with any uncaught exception.
public class OutOfMemoryUncaught implements Runnable {
    static Object[] keep;

    public void run() {
        keep = new Object[300000];
        for (int i = 0; i < keep.length; i++) {
            keep[i] = new int[2];
        }
        System.out.println("no OutOfMemoryError");
    }
}
