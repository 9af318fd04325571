import java.util.Enumeration;
import java.util.Hashtable;

// Hashtable contents through puts, replacements, removals and rehashes,
// shown as sorted lists so that bucket order does not matter.
public class HashtableContents implements Runnable {
    // Equal by value but hashed by identity: such keys never meet.
    static final class Unhashed {
        final int value;

        Unhashed(int value) {
            this.value = value;
        }

        public boolean equals(Object other) {
            return other instanceof Unhashed && ((Unhashed) other).value == value;
        }

        public int hashCode() {
            return System.identityHashCode(this);
        }
    }

    private static String sorted(Enumeration e) {
        String[] items = new String[64];
        int n = 0;
        while (e.hasMoreElements()) {
            String item = String.valueOf(e.nextElement());
            int i = n++;
            while (i > 0 && items[i - 1].compareTo(item) > 0) {
                items[i] = items[i - 1];
                i--;
            }
            items[i] = item;
        }
        StringBuffer out = new StringBuffer().append(n).append(':');
        for (int i = 0; i < n; i++) {
            out.append(' ').append(items[i]);
        }
        return out.toString();
    }

    private static void show(String what, Hashtable t) {
        System.out.println(what + ": size " + t.size() + " keys " + sorted(t.keys()) + " | values "
                + sorted(t.elements()));
    }

    private static void expectNull(String what, Runnable step) {
        try {
            step.run();
            System.out.println(what + ": no exception");
        } catch (NullPointerException e) {
            System.out.println(what + ": " + e.getClass().getName());
        }
    }

    public void run() {
        final Hashtable t = new Hashtable();
        System.out.println("new: empty " + t.isEmpty() + " " + t);
        for (int i = 0; i < 40; i++) {
            t.put("k" + i, new Integer(i * i));
            if (i == 11 || i == 12 || i == 24 || i == 25) {
                show("after " + (i + 1) + " puts", t);
            }
        }
        System.out.println("put k7 again returns " + t.put("k7", "seven") + ", get k7 " + t.get("k7")
                + ", get k40 " + t.get("k40"));
        for (int i = 0; i < 40; i += 3) {
            t.remove("k" + i);
        }
        System.out.println("remove k3 again returns " + t.remove("k3") + ", containsKey k4 " + t.containsKey("k4")
                + ", containsKey k3 " + t.containsKey("k3"));
        System.out.println("contains 16 " + t.contains(new Integer(16)) + ", contains 9 " + t.contains(new Integer(9))
                + ", contains seven " + t.contains("seven"));
        show("after removing every third", t);
        t.clear();
        System.out.println("clear: size " + t.size() + " " + t + " get k1 " + t.get("k1"));

        Hashtable zero = new Hashtable(0);
        for (int i = 0; i < 9; i++) {
            zero.put(new Integer(i * 1000), new Integer(i));
        }
        show("capacity 0 after 9 puts", zero);

        Hashtable unhashed = new Hashtable(4);
        Unhashed one = new Unhashed(1);
        unhashed.put(one, "first");
        unhashed.put(new Unhashed(1), "second");
        System.out.println("keys equal by equals, hashed apart: size " + unhashed.size() + ", get same key "
                + unhashed.get(one));

        expectNull("put null key", new Runnable() {
            public void run() {
                t.put(null, "v");
            }
        });
        expectNull("put null value", new Runnable() {
            public void run() {
                t.put("k", null);
            }
        });
        expectNull("get null", new Runnable() {
            public void run() {
                t.get(null);
            }
        });
        expectNull("containsKey null", new Runnable() {
            public void run() {
                t.containsKey(null);
            }
        });
        expectNull("remove null", new Runnable() {
            public void run() {
                t.remove(null);
            }
        });
        expectNull("contains null", new Runnable() {
            public void run() {
                t.contains(null);
            }
        });
        try {
            new Hashtable(-1);
            System.out.println("negative capacity: no exception");
        } catch (IllegalArgumentException e) {
            System.out.println("negative capacity: " + e.getClass().getName());
        }
    }
}
