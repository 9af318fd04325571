// Calls the class library makes through a vtable (a table's hashCode and
// equals, a vector's equals, toString behind String.valueOf) on receivers
// of one library class for a while, then of others, then of this program's
// own classes, one of which throws. The library's call sites learn the
// first and must still serve every other class as before.
// The expected output is the host JVM's.
import java.util.Hashtable;
import java.util.Vector;

public class CallCaches implements Runnable {
    static final class Key {
        final int v;

        Key(int v) {
            this.v = v;
        }

        public int hashCode() {
            return v % 7;
        }

        public boolean equals(Object o) {
            return o instanceof Key && ((Key) o).v == v;
        }

        public String toString() {
            return "Key" + v;
        }
    }

    static final class Bad {
        public int hashCode() {
            throw new IllegalStateException("no hash");
        }

        public String toString() {
            throw new IllegalStateException("no text");
        }
    }

    public void run() {
        Hashtable table = new Hashtable();
        for (int i = 0; i < 40; i++) {
            table.put(new Integer(i * 3), "int" + i);
        }
        StringBuffer found = new StringBuffer();
        for (int i = 0; i < 60; i++) {
            found.append(table.get(new Integer(i)) != null ? '+' : '.');
        }
        System.out.println("ints " + found);
        Object[] others = {new Long(3), "3", new Character('3'), new Key(3), new Integer(3), null, new Short((short) 3)};
        for (int k = 0; k < others.length; k++) {
            if (others[k] != null) {
                table.put(others[k], "value of " + others[k].getClass().getName());
            }
        }
        for (int k = 0; k < others.length; k++) {
            try {
                System.out.println("get " + k + " " + table.get(others[k]) + " " + table.containsKey(others[k]));
            } catch (NullPointerException e) {
                System.out.println("get " + k + " NullPointerException");
            }
        }
        System.out.println("size " + table.size() + " " + table.get(new Key(10)) + " " + table.get(new Key(3)));
        try {
            table.get(new Bad());
        } catch (IllegalStateException e) {
            System.out.println("get bad " + e.getMessage());
        }
        System.out.println("after bad " + table.get(new Integer(6)) + " " + table.get(new Long(3)));

        Vector v = new Vector();
        for (int i = 0; i < 10; i++) {
            v.addElement(new Integer(i));
        }
        v.addElement("5");
        v.addElement(new Key(5));
        v.addElement(new Long(5));
        System.out.println("indexOf " + v.indexOf(new Integer(5)) + " " + v.indexOf("5") + " " + v.indexOf(new Key(5)) + " "
                + v.indexOf(new Long(5)) + " " + v.indexOf(new Long(6)) + " " + v.contains(new Key(9)));

        StringBuffer texts = new StringBuffer();
        Object[] values = {new Integer(1), new Integer(2), new Integer(3), new Integer(4), new Integer(5), Boolean.TRUE,
                           new Character('c'), new Key(7), new Long(-8), "s", new StringBuffer("sb")};
        for (int k = 0; k < values.length; k++) {
            texts.append(String.valueOf(values[k])).append(',');
        }
        System.out.println("texts " + texts);
        try {
            System.out.println(String.valueOf(new Bad()));
        } catch (IllegalStateException e) {
            System.out.println("text bad " + e.getMessage());
        }
        int sum = 0;
        for (int i = 0; i < 2000; i++) {
            Object key = (i % 97 == 0) ? (Object) new Key(i) : (Object) new Integer(i % 120);
            Object got = table.get(key);
            sum = sum * 31 + (got == null ? -1 : got.hashCode());
        }
        System.out.println("mixed " + sum);
    }
}
