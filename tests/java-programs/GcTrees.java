// A long-lived binary tree rebuilt subtree by subtree, a long-lived linked
// list rotated cell by cell and short-lived trees, strings and arrays
// around them: about 3 MB stays live while far more is allocated. Every
// node and cell carries data derived from its key, checked as it is read;
// the checksums printed are those of the host JVM.
public class GcTrees implements Runnable {
    // Total allocation, counted in bytes of fields and elements plus 8 per object.
    // The checksums follow from it: after a change the host JVM prints the new expected output.
    static final int ALLOCATION_MB = 120;
    static final int TREE_DEPTH = 14;
    static final int SUBTREE_LEVEL = 6;
    static final int LIST_LENGTH = 8000;
    static final int CHECKPOINTS = 4;

    static final class Node {
        int key;
        Node left;
        Node right;
        int[] data;

        Node(int key, Node left, Node right) {
            this.key = key;
            this.left = left;
            this.right = right;
            data = new int[1 + (key & 7)];
            for (int i = 0; i < data.length; i++) {
                data[i] = key * 31 + i;
            }
        }
    }

    static final class Cell {
        int serial;
        String text;
        Cell next;

        Cell(int serial) {
            this.serial = serial;
            text = "cell-" + serial;
        }
    }

    // A small generator whose sequence is the same on every VM.
    static final class Prng {
        int state;

        Prng(int seed) {
            state = seed;
        }

        int next(int bound) {
            state = state * 1103515245 + 12345;
            return ((state >>> 8) & 0x7fffff) % bound;
        }
    }

    long allocated;
    int badNodes;
    int badCells;
    Node root;
    Cell head;
    Cell tail;
    int listCount;
    int nextSerial;

    Node build(int depth, int key) {
        allocated += 40 + 4 * (1 + (key & 7));
        if (depth == 0) {
            return new Node(key, null, null);
        }
        Node left = build(depth - 1, key * 2 + 1);
        Node right = build(depth - 1, key * 2 + 2);
        return new Node(key, left, right);
    }

    long treeSum(Node node, int depth) {
        if (node == null) {
            return 0;
        }
        boolean good = node.data.length == 1 + (node.key & 7);
        for (int i = 0; good && i < node.data.length; i++) {
            good = node.data[i] == node.key * 31 + i;
        }
        if (!good) {
            badNodes++;
        }
        long sum = node.key * (long) (depth + 1) + node.data.length;
        return sum + treeSum(node.left, depth + 1) * 3 + treeSum(node.right, depth + 1) * 5;
    }

    void appendCell() {
        Cell cell = new Cell(nextSerial++);
        allocated += 8 + 12 + 32 + 24;
        if (tail == null) {
            head = cell;
        } else {
            tail.next = cell;
        }
        tail = cell;
        listCount++;
    }

    void dropHead() {
        Cell cell = head;
        if (!cell.text.equals("cell-" + cell.serial)) {
            badCells++;
        }
        head = cell.next;
        listCount--;
    }

    long listSum() {
        long sum = 0;
        int count = 0;
        for (Cell cell = head; cell != null; cell = cell.next) {
            sum = sum * 7 + cell.serial + cell.text.length();
            count++;
        }
        return sum + count;
    }

    // Replaces the subtree at the path's end with a fresh one of new keys.
    void rebuildSubtree(Prng prng, int round) {
        Node parent = root;
        for (int level = 1; level < SUBTREE_LEVEL; level++) {
            parent = prng.next(2) == 0 ? parent.left : parent.right;
        }
        int depth = TREE_DEPTH - SUBTREE_LEVEL;
        if (prng.next(2) == 0) {
            parent.left = build(depth, parent.left.key + round);
        } else {
            parent.right = build(depth, parent.right.key + round);
        }
    }

    // Garbage of mixed sizes: a short-lived tree, a string and 1-64 KB arrays.
    long makeGarbage(Prng prng) {
        Node scratch = build(6, prng.next(1000));
        long sum = treeSum(scratch, 0);
        StringBuffer buffer = new StringBuffer();
        for (int i = 0; i < 20; i++) {
            buffer.append(i).append(',');
        }
        String text = buffer.toString();
        allocated += 8 + 2 * 64 + 8 + 2 * text.length();
        sum += text.length() + text.charAt(prng.next(text.length()));
        for (int i = 0; i < 6; i++) {
            int length = 256 + prng.next(16128);
            int[] array = new int[length];
            allocated += 8 + 4 * length;
            array[length - 1] = length;
            array[length / 2] = i;
            sum += array[length - 1] + array[length / 2];
        }
        return sum;
    }

    public void run() {
        Prng prng = new Prng(20261214);
        root = build(TREE_DEPTH, 0);
        for (int i = 0; i < LIST_LENGTH; i++) {
            appendCell();
        }
        System.out.println("tree " + treeSum(root, 0) + " list " + listSum());
        long limit = (long) ALLOCATION_MB * 1024 * 1024;
        long garbage = 0;
        int rounds = 0;
        int checkpoint = 1;
        while (allocated < limit) {
            rebuildSubtree(prng, rounds);
            for (int i = 0; i < 100; i++) {
                dropHead();
                appendCell();
            }
            garbage += makeGarbage(prng);
            rounds++;
            if (allocated >= limit / CHECKPOINTS * checkpoint && checkpoint < CHECKPOINTS) {
                System.out.println("checkpoint " + checkpoint + ": tree " + treeSum(root, 0) + " list " + listSum());
                checkpoint++;
            }
        }
        System.out.println("rounds " + rounds + " garbage " + garbage);
        System.out.println("tree " + treeSum(root, 0) + " list " + listSum() + " cells " + listCount);
        System.out.println("bad nodes " + badNodes + " bad cells " + badCells);
    }
}
