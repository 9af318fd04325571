import support.HeapFill;

// An exception made before the heap filled up escapes once it is full: its
// printout cannot build its text, so its class name alone is printed and the
// thread ends as with any uncaught exception.
public class OutOfMemoryWhilePrinting implements Runnable {
    static Object[] keep;
    static Object[] blocks;

    public void run() {
        System.out.println("filling the heap");
        RuntimeException saved = new RuntimeException("made early");
        keep = new Object[300000];
        blocks = HeapFill.allButOneBlock();
        try {
            for (int i = 0; i < keep.length; i++) {
                keep[i] = new int[2];
            }
        } catch (OutOfMemoryError e) {
            throw saved;
        }
        System.out.println("no OutOfMemoryError");
    }
}
