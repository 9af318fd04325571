import com.vylo.util.Comparer;
import com.vylo.util.ObjectList;
import com.vylo.util.OrderedProperties;
import com.vylo.util.Sort;
import java.util.NoSuchElementException;

// ObjectList growth, cursor and slot rules, OrderedProperties with repeated
// keys, and the quicksort of int arrays and lists, checked by order and
// by position-weighted checksums.
public class ListsAndSorting implements Runnable {
    // Ascending and descending runs, or all equal, nest one call per element
    // when both sides are sorted by nested calls; this many would exhaust a
    // small thread stack.
    private static final int SORTED_LENGTH = 6000;
    private static final int RANDOM_LENGTH = 100000;

    static final class ByValue implements Comparer {
        public int compare(Object a, Object b) {
            int x = ((Integer) a).intValue();
            int y = ((Integer) b).intValue();
            return x < y ? -1 : x == y ? 0 : 1;
        }
    }

    private static int seed = 4711;

    private static int next() {
        seed = seed * 1103515245 + 12345;
        return seed >> 4;
    }

    private static String sortChecked(String what, int[] a) {
        Sort.sort(a);
        long weighted = 0;
        boolean ordered = true;
        for (int i = 0; i < a.length; i++) {
            weighted += (long) (i + 1) * a[i];
            if (i > 0 && a[i - 1] > a[i]) {
                ordered = false;
            }
        }
        return what + " " + a.length + ": ordered " + ordered + " checksum " + weighted;
    }

    private static void ints() {
        int[] a = new int[SORTED_LENGTH];
        for (int i = 0; i < a.length; i++) {
            a[i] = i * 3 - 7000;
        }
        System.out.println(sortChecked("ascending", a));
        for (int i = 0; i < a.length; i++) {
            a[i] = 5000 - i * 7;
        }
        System.out.println(sortChecked("descending", a));
        for (int i = 0; i < a.length; i++) {
            a[i] = 42;
        }
        System.out.println(sortChecked("equal", a));
        int[] r = new int[RANDOM_LENGTH];
        for (int i = 0; i < r.length; i++) {
            r[i] = next();
        }
        System.out.println(sortChecked("random", r));
        int[] part = {9, 8, 7, 6, 5, 4, 3, 2, 1};
        Sort.quicksort(part, 2, 6);
        StringBuffer out = new StringBuffer("quicksort 2..6 of 9..1:");
        for (int i = 0; i < part.length; i++) {
            out.append(' ').append(part[i]);
        }
        System.out.println(out);
        Sort.sort(new int[0]);
        System.out.println("empty array sorted");
    }

    private static String capacities(ObjectList list, int adds) {
        StringBuffer out = new StringBuffer().append(list.capacity());
        for (int i = 0; i < adds; i++) {
            list.addElement(new Integer(i));
            out.append(' ').append(list.capacity());
        }
        return out.toString();
    }

    private static String rest(ObjectList list) {
        StringBuffer out = new StringBuffer();
        while (list.hasMoreElements()) {
            out.append(' ').append(list.nextElement());
        }
        return out.toString();
    }

    private static void lists() {
        System.out.println("capacity 0, doubling: " + capacities(new ObjectList(0, 0), 8));
        ObjectList stepped = new ObjectList(7, 5);
        stepped.ensureCapacity(20);
        System.out.println("7 slots step 5, ensureCapacity 20: " + stepped.capacity() + ", adds: "
                + capacities(stepped, 23));
        ObjectList doubling = new ObjectList(3, 0);
        doubling.ensureCapacity(13);
        System.out.println("3 slots doubling, ensureCapacity 13: " + doubling.capacity());

        // A wrapped empty array must still grow.
        ObjectList empty = new ObjectList(new Object[0]);
        empty.ensureCapacity(5);
        System.out.println("empty array, ensureCapacity 5: " + empty.capacity() + " size " + empty.size());
        ObjectList wrapped = new ObjectList(new String[0]);
        System.out.println("empty array, adds: " + capacities(new ObjectList(new Object[0]), 3) + "; addElement "
                + wrappedAdd(wrapped) + " " + wrapped);

        ObjectList list = new ObjectList(new Object[] {"a", "b", "c", "d", "e"});
        System.out.println("wrapped " + list + " size " + list.size() + " first " + list.nextElement() + " "
                + list.nextElement());
        list.removeElementAt(0);
        System.out.println("removed before the cursor, rest:" + rest(list));
        list = new ObjectList(new Object[] {"a", "b", "c", "d", "e"});
        list.nextElement();
        list.nextElement();
        list.insertElementAt("x", 1);
        list.removeElementAt(4);
        System.out.println("inserted before, removed after the cursor, rest:" + rest(list) + " in " + list);
        list = new ObjectList(new Object[] {"a", "b", "c", "d", "e"});
        list.nextElement();
        list.nextElement();
        list.removeElement("a");
        list.insertElementAt("y", 1);
        System.out.println("removeElement before, insert at the cursor, rest:" + rest(list) + " in " + list);
        try {
            list.nextElement();
            System.out.println("nextElement past the end: no exception");
        } catch (NoSuchElementException e) {
            System.out.println("nextElement past the end: " + e.getClass().getName());
        }

        ObjectList slots = new ObjectList(4, 0);
        slots.addElement("p");
        slots.addElement(null);
        slots.addElement("q");
        int first = slots.addToFreeSlot("r");
        int second = slots.addToFreeSlot("s");
        int third = slots.addToFreeSlot("t");
        System.out.println("addToFreeSlot: " + first + " " + second + " " + third + " " + slots + " size "
                + slots.size() + " capacity " + slots.capacity());

        String same = new String("q");
        System.out.println("indexOf q " + slots.indexOf(same, -3) + ", identity " + slots.indexOfIdentity(same, 0)
                + ", from 3 " + slots.indexOf("q", 3) + ", null " + slots.indexOf(null, 0) + ", contains t "
                + slots.contains("t") + ", removeElement equal copy " + slots.removeElement(same));
        ObjectList copy = slots.copyTo(new ObjectList(new Object[] {"1", "2", "3", "4", "5", "6", "7"}));
        ObjectList clone = (ObjectList) slots.clone();
        slots.removeAllElements();
        System.out.println("copyTo " + copy + " clone " + clone + " capacity " + clone.capacity()
                + ", copyTo null " + new ObjectList(new Object[] {"z"}).copyTo(null) + ", cleared " + slots
                + " empty " + slots.isEmpty());
        String[] into = new String[5];
        copy.copyInto(into);
        System.out.println("copyInto " + into[0] + into[3] + into[4]);

        ObjectList checks = new ObjectList(new String[] {"s"});
        String[] failures = new String[6];
        for (int i = 0; i < failures.length; i++) {
            try {
                switch (i) {
                    case 0: checks.elementAt(1); break;
                    case 1: checks.setElementAt("x", -1); break;
                    case 2: checks.setElementAt(new Integer(1), 0); break;
                    case 3: checks.insertElementAt("x", 2); break;
                    case 4: new ObjectList(4, 0).firstElement(); break;
                    default: checks.copyInto(new Object[0]); break;
                }
                failures[i] = "none";
            } catch (RuntimeException e) {
                failures[i] = e.getClass().getName();
            }
        }
        for (int i = 0; i < failures.length; i++) {
            System.out.println("failure " + i + ": " + failures[i]);
        }

        ObjectList numbers = new ObjectList(2, 3);
        for (int i = 0; i < 12; i++) {
            numbers.addElement(new Integer((i * 7) % 12 - 3));
        }
        numbers.addElement(new Integer(0));
        Sort.sort(numbers, new ByValue());
        ObjectList part = new ObjectList(new Object[] {new Integer(5), new Integer(4), new Integer(3),
            new Integer(2), new Integer(1)});
        Sort.quicksort(part, 1, 3, new ByValue());
        System.out.println("sorted list " + numbers + ", 1..3 of 5..1 " + part);
        ObjectList ascending = new ObjectList(SORTED_LENGTH, 0);
        for (int i = 0; i < SORTED_LENGTH; i++) {
            ascending.addElement(new Integer(i));
        }
        Sort.sort(ascending, new ByValue());
        System.out.println("sorted list of " + ascending.size() + " ascending: last " + ascending.elementAt(
                SORTED_LENGTH - 1));
    }

    private static String wrappedAdd(ObjectList list) {
        list.addElement("w");
        return list.capacity() + " " + list.elementAt(0);
    }

    private static void properties() {
        OrderedProperties p = new OrderedProperties();
        p.addProperty("MIDlet-Name", "Game");
        p.addProperty("MIDlet-1", "One");
        p.addProperty("MIDlet-Name", "Other");
        System.out.println("size " + p.size() + ", get MIDlet-Name " + p.getProperty("MIDlet-Name") + ", get absent "
                + p.getProperty("x"));
        System.out.println("set MIDlet-Name returns " + p.setProperty("MIDlet-Name", "New") + ", set fresh returns "
                + p.setProperty("Fresh", "f") + ", setPropertyAt 1 returns " + p.setPropertyAt(1, "Uno"));
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < p.size(); i++) {
            out.append(' ').append(p.getKeyAt(i)).append('=').append(p.getValueAt(i));
        }
        System.out.println("entries:" + out);
        try {
            p.getProperty(null);
            System.out.println("getProperty null: no exception");
        } catch (NullPointerException e) {
            System.out.println("getProperty null: " + e.getClass().getName());
        }
    }

    public void run() {
        ints();
        lists();
        properties();
    }
}
