// Hashtable lookups of boxed int keys, half of them present.
import java.util.Hashtable;

public final class HashtableKernel extends Kernel {
    public int run(int n) {
        Hashtable table = new Hashtable();
        for (int k = 0; k < 512; k++) {
            table.put(new Integer(k * 7919), new Integer(k));
        }
        int acc = 0;
        for (int i = 0; i < n; i++) {
            Integer value = (Integer) table.get(new Integer((i & 1023) * 7919));
            acc = acc * 31 + (value == null ? -1 : value.intValue());
        }
        return acc + table.size();
    }
}
