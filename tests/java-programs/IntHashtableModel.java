package com.vylo.midp.lcdui;

import java.util.Enumeration;
import java.util.NoSuchElementException;
import java.util.Random;
import java.util.Vector;

// IntHashtable against a model of its buckets (vectors of keys, the bucket
// from a 64-bit product) over random puts and clears: keys, elements,
// toString and get agree after every step, and the table grows exactly on
// the 13th and the 25th distinct key of a capacity of 16. Then the sizes
// of fresh tables and the refused arguments. In com.vylo.midp.lcdui to see
// the table's length.
public class IntHashtableModel implements Runnable {
    // The model: bucket i holds its keys head first, values beside them.
    private Vector[] buckets;
    private final Vector keysPut = new Vector();
    private int modelCount;

    public void run() {
        IntHashtable t = new IntHashtable(16);
        buckets = newBuckets(16);
        Random random = new Random(38);
        int mismatches = 0;
        int steps = 0;
        StringBuffer growth = new StringBuffer();
        for (int round = 0; round < 6; round++) {
            int puts = 10 + random.nextInt(60);
            for (int i = 0; i < puts; i++) {
                int key = pickKey(random);
                String value = "v" + steps;
                int before = t.table.length;
                Object old = t.put(key, value);
                Object modelOld = modelPut(key, value);
                if (t.table.length != before) {
                    growth.append(" ").append(before).append("->").append(t.table.length).append(" at key ")
                            .append(modelCount);
                }
                if (old != modelOld && (old == null || !old.equals(modelOld))) {
                    mismatches++;
                    System.out.println("put " + key + " returned " + old + ", model " + modelOld);
                }
                if (!agrees(t)) {
                    mismatches++;
                }
                steps++;
            }
            t.clear();
            modelClear();
            if (!agrees(t) || t.keys().length != 0) {
                mismatches++;
            }
            growth.append(" | cleared, length ").append(t.table.length);
        }
        System.out.println(steps + " steps, " + mismatches + " mismatches");
        System.out.println("growth:" + growth);

        firstGrowth();
        fresh(0);
        fresh(1);
        fresh(16);
        fresh(17);
        small();
        refusals();
        System.out.println("done");
    }

    // Small, negative, zero and address-like keys, some of them repeated.
    private int pickKey(Random random) {
        switch (random.nextInt(4)) {
        case 0:
            return random.nextInt(40) - 10;
        case 1:
            return 0x40000000 + (random.nextInt(64) << 4);
        case 2:
            return keysPut.isEmpty() ? 0 : ((Integer) keysPut.elementAt(random.nextInt(keysPut.size()))).intValue();
        default:
            return random.nextInt();
        }
    }

    private void firstGrowth() {
        IntHashtable t = new IntHashtable(16);
        StringBuffer line = new StringBuffer("capacity 16:");
        for (int k = 1; k <= 26; k++) {
            int before = t.table.length;
            t.put(k * 1000, "x");
            if (t.table.length != before) {
                line.append(" key ").append(k).append(" grows to ").append(t.table.length)
                        .append(" (threshold ").append(t.threshold).append(')');
            }
        }
        System.out.println(line.toString());
    }

    private static void fresh(int capacity) {
        IntHashtable t = new IntHashtable(capacity);
        System.out.println("new " + capacity + ": " + t.table.length + " buckets, threshold " + t.threshold
                + ", shift " + t.shift);
    }

    private static void small() {
        IntHashtable t = new IntHashtable(16);
        System.out.println("empty " + t + " " + t.elements().hasMoreElements());
        t.put(5, "x");
        System.out.println("one " + t);
        Object old = t.put(5, "y");
        System.out.println("again: old " + old + ", count " + t.count + ", " + t);
        System.out.println("absent " + t.get(6) + ", key 0 in bucket " + bucketOfZero());
        Enumeration e = t.elements();
        e.nextElement();
        try {
            e.nextElement();
            System.out.println("no end");
        } catch (NoSuchElementException expected) {
            System.out.println("end of elements: " + expected.getClass().getName());
        }
        t.put(-7, new Integer(3));
        t.put(0, "zero");
        int[] keys = t.keys();
        StringBuffer b = new StringBuffer("keys");
        for (int i = 0; i < keys.length; i++) {
            b.append(' ').append(keys[i]);
        }
        System.out.println(b + " -> " + t);
    }

    private static int bucketOfZero() {
        IntHashtable t = new IntHashtable(64);
        t.put(0, "z");
        for (int i = 0; i < t.table.length; i++) {
            if (t.table[i] != null) {
                return i;
            }
        }
        return -1;
    }

    private static void refusals() {
        try {
            new IntHashtable(-1);
            System.out.println("capacity -1 taken");
        } catch (IllegalArgumentException e) {
            System.out.println("capacity -1: " + e.getClass().getName() + " " + e.getMessage());
        }
        try {
            new IntHashtable(4).put(1, null);
            System.out.println("null value taken");
        } catch (NullPointerException e) {
            System.out.println("null value: " + e.getClass().getName() + " " + e.getMessage());
        }
    }

    // ---------------------------------------------------------------- the model

    private static Vector[] newBuckets(int n) {
        Vector[] b = new Vector[n];
        for (int i = 0; i < n; i++) {
            b[i] = new Vector();
        }
        return b;
    }

    private int modelBucket(int key, int length) {
        long product = ((long) key * 0x6AC593A3L) & 0xFFFFFFFFL;
        int bits = 0;
        while ((1 << bits) < length) {
            bits++;
        }
        return (int) (product >> (32 - bits));
    }

    // Each bucket holds {key, value} pairs, the head at index 0.
    private Object modelPut(int key, Object value) {
        Vector bucket = buckets[modelBucket(key, buckets.length)];
        for (int i = 0; i < bucket.size(); i++) {
            Object[] pair = (Object[]) bucket.elementAt(i);
            if (((Integer) pair[0]).intValue() == key) {
                Object old = pair[1];
                pair[1] = value;
                return old;
            }
        }
        if (modelCount >= buckets.length * 3 / 4) {
            modelGrow();
            bucket = buckets[modelBucket(key, buckets.length)];
        }
        bucket.insertElementAt(new Object[] {new Integer(key), value}, 0);
        modelCount++;
        keysPut.addElement(new Integer(key));
        return null;
    }

    private void modelGrow() {
        Vector[] old = buckets;
        buckets = newBuckets(old.length * 2);
        for (int i = old.length - 1; i >= 0; i--) {
            for (int j = 0; j < old[i].size(); j++) {
                Object[] pair = (Object[]) old[i].elementAt(j);
                buckets[modelBucket(((Integer) pair[0]).intValue(), buckets.length)].insertElementAt(pair, 0);
            }
        }
    }

    private void modelClear() {
        for (int i = 0; i < buckets.length; i++) {
            buckets[i].removeAllElements();
        }
        modelCount = 0;
    }

    private boolean agrees(IntHashtable t) {
        Vector pairs = new Vector();
        for (int i = buckets.length - 1; i >= 0; i--) {
            for (int j = 0; j < buckets[i].size(); j++) {
                pairs.addElement(buckets[i].elementAt(j));
            }
        }
        int[] keys = t.keys();
        if (keys.length != pairs.size() || t.count != modelCount || t.table.length != buckets.length) {
            System.out.println("sizes differ: " + keys.length + " keys, model " + pairs.size());
            return false;
        }
        StringBuffer expected = new StringBuffer("{");
        Enumeration values = t.elements();
        for (int i = 0; i < keys.length; i++) {
            Object[] pair = (Object[]) pairs.elementAt(i);
            int key = ((Integer) pair[0]).intValue();
            if (keys[i] != key || !values.hasMoreElements() || values.nextElement() != pair[1]
                    || t.get(key) != pair[1]) {
                System.out.println("entry " + i + " differs: key " + keys[i] + ", model " + key);
                return false;
            }
            expected.append(i == 0 ? "" : ", ").append(key).append('=').append(pair[1]);
        }
        expected.append('}');
        if (values.hasMoreElements() || !t.toString().equals(expected.toString())) {
            System.out.println("text differs: " + t + ", model " + expected);
            return false;
        }
        return true;
    }
}
