// Short-lived objects: a chain of eight nodes built and walked per step.
public final class AllocKernel extends Kernel {
    static final class Node {
        final int value;
        final Node next;

        Node(int value, Node next) {
            this.value = value;
            this.next = next;
        }
    }

    public int run(int n) {
        int acc = 0;
        for (int i = 0; i < n; i++) {
            Node list = null;
            for (int k = 0; k < 8; k++) {
                list = new Node(i + k, list);
            }
            for (Node p = list; p != null; p = p.next) {
                acc = acc * 3 + p.value;
            }
        }
        return acc;
    }
}
