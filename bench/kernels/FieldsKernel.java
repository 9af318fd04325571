// Reads and writes of instance fields of linked objects and of a static field.
public final class FieldsKernel extends Kernel {
    static final class Cell {
        int a;
        int b;
        int c;
        Cell next;
    }

    static int visits;

    public int run(int n) {
        Cell[] cells = new Cell[64];
        for (int i = 0; i < 64; i++) {
            cells[i] = new Cell();
            cells[i].a = i;
            cells[i].b = i * 3;
            cells[i].c = i * 5;
        }
        for (int i = 0; i < 64; i++) {
            cells[i].next = cells[(i + 17) & 63];
        }
        visits = 0;
        for (int i = 0; i < n; i++) {
            Cell p = cells[i & 63];
            p.a += p.b ^ i;
            p.b = p.c + (p.a >>> 3);
            p.c ^= p.next.a;
            visits++;
        }
        int sum = visits;
        for (int i = 0; i < 64; i++) {
            sum = sum * 31 + cells[i].a + cells[i].b + cells[i].c;
        }
        return sum;
    }
}
