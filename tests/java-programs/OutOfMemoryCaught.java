import support.HeapFill;

// A heap filled with live objects, small ones last, ends in OutOfMemoryError;
// the program catches it, drops what it holds and goes on printing (the
// console stream's monitor exists from the first line on, so printing needs
// no heap).
public class OutOfMemoryCaught implements Runnable {
    static Object[] keep;
    static Object[] blocks;

    public void run() {
        System.out.println("filling the heap");
        keep = new Object[300000];
        blocks = HeapFill.allButOneBlock();
        int filled = 0;
        try {
            while (filled < keep.length) {
                keep[filled] = new int[2];
                filled++;
            }
            System.out.println("no OutOfMemoryError");
        } catch (OutOfMemoryError e) {
            keep = null;
            blocks = null;
            System.out.println("caught OutOfMemoryError");
        }
        System.out.println("filled at least 1000:");
        System.out.println(filled >= 1000);
        System.out.println("still running");
    }
}
