package support;

// Fills the heap with 64 KB blocks, then gives one back: a program
// that goes on to fill the rest with small objects ends as full as it would
// have by small objects alone, after thousands of small allocations instead
// of hundreds of thousands (the stress runs collect the whole full heap at
// every N-th of them).
public final class HeapFill {
    static final int BLOCK_INTS = 16384;

    private HeapFill() {
    }

    // The blocks as a chain of links (link[0] the next link, link[1] its
    // block), live as long as the caller keeps it.
    public static Object[] allButOneBlock() {
        Object[] chain = null;
        try {
            for (;;) {
                Object[] link = new Object[2];
                link[0] = chain;
                chain = link;
                link[1] = new int[BLOCK_INTS];
            }
        } catch (OutOfMemoryError e) {
            // full
        }
        // The oldest block given back: the newest ones' addresses may still
        // lie in stack words, which the collector takes for references.
        Object[] oldest = chain;
        while (oldest != null && oldest[0] != null) {
            oldest = (Object[]) oldest[0];
        }
        if (oldest != null) {
            oldest[1] = null;
        }
        return chain;
    }
}
