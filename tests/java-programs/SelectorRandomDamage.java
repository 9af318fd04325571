import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuiteRegistry;
import com.vylo.io.NativeFile;
import com.vylo.vm.VM;

// Seeded random damage of a saved registry: every load either reads the
// file whole or names its error and leaves the damaged file as
// selector.bad; the tree it keeps has sound links and only suites with
// well-formed storage names, and saves to a file that reads back whole and
// saves again to the same bytes. tools/selector_damage_campaign runs
// longer campaigns (-DSelectorRandomDamage.seed and .count).
public class SelectorRandomDamage implements Runnable {
    static final String UTF = "/appdb/selector.utf";
    static final String BAD = "/appdb/selector.bad";
    final ByteArrayOutputStream captured = new ByteArrayOutputStream();
    final PrintStream capture = new PrintStream(captured);
    final PrintStream console = System.out;
    final Hashtable tally = new Hashtable();

    public void run() {
        try {
            String seed = System.getProperty("SelectorRandomDamage.seed");
            String count = System.getProperty("SelectorRandomDamage.count");
            SuiteRegistry.root = SuiteRegistry.newRoot();
            SelectorFiles.generate(SuiteRegistry.root, 99);
            SuiteRegistry.save(SuiteRegistry.root);
            byte[] file = SelectorFiles.fileBytes(UTF);
            damage(file, seed == null ? 1207 : Integer.parseInt(seed), count == null ? 150 : Integer.parseInt(count));
            print();
        } catch (Throwable t) {
            quiet(false);
            System.out.println("failed: " + t);
        }
    }

    void quiet(boolean on) {
        VM.setOut(on ? capture : console);
    }

    void count(String outcome) {
        Integer n = (Integer) tally.get(outcome);
        tally.put(outcome, new Integer(n == null ? 1 : n.intValue() + 1));
    }

    void print() {
        Vector keys = new Vector();
        for (Enumeration e = tally.keys(); e.hasMoreElements();) {
            String key = (String) e.nextElement();
            int at = 0;
            while (at < keys.size() && ((String) keys.elementAt(at)).compareTo(key) < 0) {
                at++;
            }
            keys.insertElementAt(key, at);
        }
        for (int i = 0; i < keys.size(); i++) {
            System.out.println(keys.elementAt(i) + ": " + tally.get(keys.elementAt(i)));
        }
    }

    static void write(String path, byte[] bytes, int length) throws IOException {
        OutputStream out = AmsStorage.openOutput(path);
        out.write(bytes, 0, length);
        out.close();
    }

    void damage(byte[] file, int seed, int count) throws IOException {
        for (int n = 0; n < count; n++) {
            byte[] b = new byte[file.length];
            System.arraycopy(file, 0, b, 0, b.length);
            int length = b.length;
            seed = seed * 1103515245 + 12345;
            if (((seed >>> 16) & 7) == 0) {
                seed = seed * 1103515245 + 12345;
                length = (seed >>> 1) % length;
            } else {
                int changes = 1 + (seed >>> 16) % 3;
                for (int c = 0; c < changes; c++) {
                    seed = seed * 1103515245 + 12345;
                    int at = (seed >>> 1) % b.length;
                    seed = seed * 1103515245 + 12345;
                    b[at] = (byte) ((seed & 0x10000) != 0 ? seed >>> 20 : b[at] ^ 1 << ((seed >>> 20) & 7));
                }
            }
            write(UTF, b, length);
            captured.reset();
            quiet(true);
            String outcome;
            try {
                outcome = check(b, length);
            } catch (Throwable t) {
                outcome = "unexpected " + t;
            }
            quiet(false);
            count(outcome);
        }
    }

    String check(byte[] damaged, int length) throws IOException {
        boolean whole = SuiteRegistry.init();
        String report = captured.toString();
        if (whole == NativeFile.exists(BAD)) {
            return "unexpected: read whole " + whole + " with selector.bad " + !whole;
        }
        String outcome = "read whole";
        if (!whole) {
            byte[] kept = SelectorFiles.fileBytes(BAD);
            byte[] cut = new byte[length];
            System.arraycopy(damaged, 0, cut, 0, length);
            if (!SelectorFiles.same(kept, cut)) {
                return "unexpected: selector.bad is not the damaged file";
            }
            int from = report.indexOf(" damaged (");
            int colon = report.indexOf(':', from);
            int close = report.indexOf(')', from);
            outcome = "error " + report.substring(from + 10, colon > 0 && colon < close ? colon : close);
            AmsStorage.delete(BAD);
        }
        String tree = SelectorFiles.dump(SuiteRegistry.root);
        if (tree.indexOf("[links broken]") >= 0 || tree.indexOf("[childCount ") >= 0
                || tree.indexOf("[midlet number ") >= 0) {
            return "unexpected: unsound tree\n" + tree;
        }
        Vector suites = SuiteRegistry.listAllSuites();
        for (int i = 0; i < suites.size(); i++) {
            if (!SuiteRegistry.isStorageName(((SuiteEntry) suites.elementAt(i)).storageName)) {
                return "unexpected: a suite without a storage name";
            }
        }
        try {
            SuiteRegistry.save(SuiteRegistry.root);
        } catch (IOException e) {
            return outcome + ", too long to save";
        }
        if (!SuiteRegistry.init()) {
            return "unexpected: the saved tree does not read whole";
        }
        SuiteRegistry.save(SuiteRegistry.root);
        byte[] second = SelectorFiles.fileBytes(UTF);
        if (!SuiteRegistry.init()) {
            return "unexpected: the tree saved twice does not read whole";
        }
        SuiteRegistry.save(SuiteRegistry.root);
        if (!SelectorFiles.same(second, SelectorFiles.fileBytes(UTF))) {
            return "unexpected: saving the loaded tree changes the file";
        }
        return outcome;
    }
}
