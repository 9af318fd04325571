import java.util.EmptyStackException;
import java.util.Enumeration;
import java.util.NoSuchElementException;
import java.util.Stack;
import java.util.Vector;

// Vector growth, index checks, searches and text; Stack on top of it.
public class VectorsAndStacks implements Runnable {
    // Equal to everything: shows whose equals a search calls.
    static final class Anything {
        public boolean equals(Object other) {
            return true;
        }

        public int hashCode() {
            return 0;
        }
    }

    interface Step {
        void run(Vector v);
    }

    private static void expectFailure(String what, Vector v, Step step) {
        try {
            step.run(v);
            System.out.println(what + ": no exception");
        } catch (RuntimeException e) {
            System.out.println(what + ": " + e.getClass().getName());
        }
    }

    private static void growth() {
        Vector v = new Vector(0);
        StringBuffer capacities = new StringBuffer();
        for (int i = 0; i < 5; i++) {
            v.addElement(new Integer(i));
            capacities.append(' ').append(v.capacity());
        }
        System.out.println("capacity 0, doubling:" + capacities);
        Vector stepped = new Vector(3, 2);
        capacities.setLength(0);
        for (int i = 0; i < 8; i++) {
            stepped.insertElementAt(new Integer(i), 0);
            capacities.append(' ').append(stepped.capacity());
        }
        System.out.println("capacity 3 step 2:" + capacities + " " + stepped);
        stepped.ensureCapacity(20);
        System.out.println("ensureCapacity 20 from 9 step 2: " + stepped.capacity());
        Vector doubled = new Vector();
        doubled.ensureCapacity(11);
        System.out.println("default " + new Vector().capacity() + ", ensureCapacity 11: " + doubled.capacity()
                + ", ensureCapacity 50: " + grow(doubled, 50));
        stepped.trimToSize();
        System.out.println("trimToSize: " + stepped.capacity() + " size " + stepped.size());
        stepped.setSize(3);
        System.out.println("setSize 3: " + stepped + " capacity " + stepped.capacity());
        stepped.setSize(12);
        System.out.println("setSize 12: " + stepped + " capacity " + stepped.capacity());
        stepped.removeAllElements();
        System.out.println("removeAllElements: " + stepped + " empty " + stepped.isEmpty());
    }

    private static int grow(Vector v, int min) {
        v.ensureCapacity(min);
        return v.capacity();
    }

    private static void indices() {
        final Vector v = new Vector(10);
        v.addElement("a");
        v.addElement(null);
        v.addElement("b");
        v.addElement("a");
        System.out.println("toString " + v + " size " + v.size() + " capacity " + v.capacity());
        System.out.println("indexOf a " + v.indexOf("a") + ", from 1 " + v.indexOf("a", 1) + ", null "
                + v.indexOf(null) + ", absent " + v.indexOf("z") + ", contains b " + v.contains("b"));
        System.out.println("lastIndexOf a " + v.lastIndexOf("a") + ", from 2 " + v.lastIndexOf("a", 2)
                + ", null " + v.lastIndexOf(null));
        System.out.println("indexOf calls the argument's equals: " + v.indexOf(new Anything()));
        expectFailure("elementAt(size)", v, new Step() {
            public void run(Vector w) {
                w.elementAt(w.size());
            }
        });
        expectFailure("elementAt(-1)", v, new Step() {
            public void run(Vector w) {
                w.elementAt(-1);
            }
        });
        expectFailure("lastIndexOf from size", v, new Step() {
            public void run(Vector w) {
                w.lastIndexOf("a", w.size());
            }
        });
        expectFailure("setElementAt(size)", v, new Step() {
            public void run(Vector w) {
                w.setElementAt("x", w.size());
            }
        });
        expectFailure("insertElementAt(size + 1)", v, new Step() {
            public void run(Vector w) {
                w.insertElementAt("x", w.size() + 1);
            }
        });
        expectFailure("removeElementAt(size)", v, new Step() {
            public void run(Vector w) {
                w.removeElementAt(w.size());
            }
        });
        expectFailure("firstElement of empty", new Vector(), new Step() {
            public void run(Vector w) {
                w.firstElement();
            }
        });
        expectFailure("lastElement of empty", new Vector(), new Step() {
            public void run(Vector w) {
                w.lastElement();
            }
        });
        expectFailure("negative capacity", null, new Step() {
            public void run(Vector w) {
                new Vector(-1, 0);
            }
        });
        v.insertElementAt("c", v.size());
        v.removeElementAt(0);
        v.setElementAt("n", 0);
        System.out.println("after edits " + v + " first " + v.firstElement() + " last " + v.lastElement()
                + " removeElement a " + v.removeElement("a") + " " + v + " removeElement z " + v.removeElement("z"));
        String[] copy = new String[4];
        v.copyInto(copy);
        System.out.println("copyInto " + copy[0] + copy[1] + copy[2] + copy[3]);
        Enumeration e = v.elements();
        StringBuffer seen = new StringBuffer();
        seen.append(e.nextElement());
        v.addElement("late");
        while (e.hasMoreElements()) {
            seen.append(' ').append(e.nextElement());
        }
        System.out.println("enumeration sees later additions: " + seen);
        try {
            e.nextElement();
            System.out.println("nextElement past the end: no exception");
        } catch (NoSuchElementException x) {
            System.out.println("nextElement past the end: " + x.getClass().getName());
        }
    }

    private static void stacks() {
        Stack s = new Stack();
        System.out.println("empty " + s.empty() + " push " + s.push("x") + " " + s.push("y") + " " + s.push("x")
                + " " + s.push("z") + " -> " + s);
        System.out.println("search z " + s.search("z") + ", x " + s.search("x") + ", y " + s.search("y") + ", w "
                + s.search("w"));
        System.out.println("peek " + s.peek() + " pop " + s.pop() + " " + s.pop() + " " + s.pop() + " " + s.pop()
                + " empty " + s.empty());
        try {
            s.pop();
            System.out.println("pop of empty: no exception");
        } catch (EmptyStackException e) {
            System.out.println("pop of empty: " + e.getClass().getName());
        }
        try {
            s.peek();
            System.out.println("peek of empty: no exception");
        } catch (EmptyStackException e) {
            System.out.println("peek of empty: " + e.getClass().getName());
        }
    }

    public void run() {
        growth();
        indices();
        stacks();
    }
}
