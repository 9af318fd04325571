import java.util.Enumeration;
import java.util.Hashtable;

// The order of a hash table's text and enumerations, which follows its
// buckets: Integer keys hash to themselves, so each bucket here was worked
// out from (key * 0x6AC593A3) >>> shift.
public class HashtableOrder implements Runnable {
    private static String list(Enumeration e) {
        StringBuffer out = new StringBuffer();
        while (e.hasMoreElements()) {
            out.append(' ').append(e.nextElement());
        }
        return out.toString();
    }

    private static void fill(Hashtable t, int from, int to, int step) {
        for (int i = from; i < to; i++) {
            t.put(new Integer(i * step), "v" + i);
        }
    }

    public void run() {
        // Four buckets, threshold 3: keys 1 and 3 share bucket 1, 2 is alone in 3.
        Hashtable small = new Hashtable(4);
        fill(small, 1, 4, 1);
        System.out.println("4 buckets: " + small + " keys" + list(small.keys()) + " values" + list(small.elements()));
        Enumeration before = small.keys();
        Enumeration unused = small.elements();
        small.put(new Integer(4), "v4");
        // The fourth key doubles the buckets; an enumeration taken before walks
        // the old heads along the entries' new chains.
        System.out.println("8 buckets: " + small + " keys" + list(small.keys()));
        System.out.println("keys taken before the rehash:" + list(before));
        System.out.println("exhausted: " + before.hasMoreElements() + " " + unused.hasMoreElements());

        Hashtable t = new Hashtable();
        fill(t, 0, 12, 40503);
        System.out.println("16 buckets, 12 keys:" + list(t.keys()));
        t.put(new Integer(12 * 40503), "v12");
        System.out.println("32 buckets, 13 keys:" + list(t.keys()));
        System.out.println(t);
    }
}
