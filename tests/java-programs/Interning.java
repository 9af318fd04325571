// intern: a built string equal to a constant gives the constant; other texts
// get one interned copy, never the argument, that stays the same object
// through collections and compactions even while nothing else refers to it.
public class Interning implements Runnable {
    static String keep;

    public void run() {
        String t = new StringBuffer("tr").append("ue").toString();
        say("constant " + (t.intern() == "true") + " " + (t.intern() != t) + " " + ("true".intern() == "true") + " "
                + (String.valueOf(true) == t.intern()));
        String sub = "Hello, World".substring(7);
        say("substring of constant " + (sub.intern() == "World") + " " + (sub != "World"));

        String a = built(1);
        String first = a.intern();
        say("copy " + (first != a) + " " + (a.intern() == first) + " " + (built(1).intern() == first) + " "
                + (first.intern() == first) + " " + first.equals(a));
        keep = first;
        int hash = System.identityHashCode(first);
        first = null;
        a = null;

        // Many more, in every bucket, with garbage and collections between.
        int[] hashes = new int[200];
        for (int i = 0; i < hashes.length; i++) {
            hashes[i] = System.identityHashCode(built(1000 + i).intern());
            churn(i);
        }
        System.gc();
        churn(7);
        System.gc();
        boolean same = true;
        for (int i = 0; i < hashes.length; i++) {
            String again = built(1000 + i).intern();
            same &= System.identityHashCode(again) == hashes[i] && again.equals(built(1000 + i));
        }
        say("after collections " + same + " " + (built(1).intern() == keep) + " "
                + (System.identityHashCode(built(1).intern()) == hash) + " " + keep);
    }

    static String built(int n) {
        return new StringBuffer("vylo-key-").append(n).toString();
    }

    static void churn(int seed) {
        Object[] junk = new Object[20];
        for (int i = 0; i < junk.length; i++) {
            junk[i] = new StringBuffer("junk").append(seed * 31 + i).toString();
        }
    }

    static void say(String line) {
        System.out.println(line);
    }
}
