import support.HeapFill;

// A heap filled with live objects, small ones last, ends in an
// OutOfMemoryError that nothing catches, before anything was printed: it is
// printed all the same and the thread ends as with any uncaught exception.
public class OutOfMemoryUncaught implements Runnable {
    static Object[] keep;
    static Object[] blocks;

    public void run() {
        keep = new Object[300000];
        blocks = HeapFill.allButOneBlock();
        for (int i = 0; i < keep.length; i++) {
            keep[i] = new int[2];
        }
        System.out.println("no OutOfMemoryError");
    }
}
