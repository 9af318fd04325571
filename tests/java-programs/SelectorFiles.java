import java.io.IOException;
import java.io.InputStream;
import java.util.Vector;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuiteRegistry;
import com.vylo.io.NativeFile;
import com.vylo.util.Comparer;
import com.vylo.util.ObjectList;
import com.vylo.util.Sort;

// The suite registry's file: a hand-written selector.utf loaded into its
// tree; a generated tree saved, loaded back equal and saved to the same
// bytes; the order of the manager's lists; a text at the 65535-byte limit
// saved and one byte over it refused with the old file untouched. The
// other registry programs use its tree printer and generator.
public class SelectorFiles implements Runnable {
    static final String UTF = "/appdb/selector.utf";

    public void run() {
        try {
            NativeFile.mkdir("/appdb");
            handWritten();
            generatedRoundTrip();
            listOrder();
            textLimit();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    // ---------------------------------------------------------------- shared helpers

    // Every entry below the root on a line of its own, indented by depth,
    // with the fields that differ from a new entry's; broken links show.
    static String dump(SuiteEntry top) {
        StringBuffer out = new StringBuffer();
        out.append("nextroot ").append(SuiteRegistry.nextRoot);
        out.append(SuiteRegistry.tckRunnerEnabled ? ", test runner on\n" : "\n");
        dumpChildren(out, top, "  ");
        return out.toString();
    }

    static void dumpChildren(StringBuffer out, SuiteEntry parent, String indent) {
        int count = 0;
        SuiteEntry previous = null;
        for (SuiteEntry e = parent.firstChild; e != null; e = e.next) {
            count++;
            out.append(indent).append(SuiteRegistry.KINDS[e.kind]).append(' ').append(show(e.name));
            if (e.parent != parent || e.previous != previous) {
                out.append(" [links broken]");
            }
            if (e.kind == SuiteEntry.MIDLET && e.midletNumber != count) {
                out.append(" [midlet number ").append(e.midletNumber).append("]");
            }
            field(out, "nameId", e.nameId, 0);
            field(out, "realName", e.realName);
            field(out, "vendor", e.vendor);
            field(out, "storage", e.storageName);
            field(out, "icon", e.iconName);
            field(out, "iconState", e.iconState, 0);
            field(out, "installTime", e.installTime, 0);
            field(out, "class", e.className);
            field(out, "domain", e.domain);
            field(out, "permissions", e.permissions);
            field(out, "groupPermissions", e.groupPermissions);
            field(out, "rootKeyHash", e.rootKeyHash);
            field(out, "rootCertHash", e.rootCertHash);
            field(out, "signingInfo", e.signingInfo);
            field(out, "suiteId", e.suiteId);
            field(out, "version", e.version);
            flag(out, "preinstalled", e.preinstalled, false);
            flag(out, "linkedIn", e.linkedIn, false);
            flag(out, "hidden", e.hidden, false);
            flag(out, "removable", e.removable, true);
            flag(out, "modifiable", e.modifiable, true);
            flag(out, "modifiableContent", e.modifiableContent, true);
            out.append('\n');
            dumpChildren(out, e, indent + "  ");
            previous = e;
        }
        if (count != parent.childCount) {
            out.append(indent).append("[childCount ").append(parent.childCount).append(" for ").append(count)
                    .append("]\n");
        }
    }

    static void field(StringBuffer out, String key, String value) {
        if (value != null) {
            out.append(' ').append(key).append('=').append(show(value));
        }
    }

    static void field(StringBuffer out, String key, long value, long normal) {
        if (value != normal) {
            out.append(' ').append(key).append('=').append(value);
        }
    }

    static void flag(StringBuffer out, String key, boolean value, boolean normal) {
        if (value != normal) {
            out.append(' ').append(value ? key : "not-" + key);
        }
    }

    // Quoted, with control and non-ASCII characters as escapes.
    static String show(String s) {
        if (s == null) {
            return "null";
        }
        StringBuffer out = new StringBuffer("\"");
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '\n') {
                out.append("\\n");
            } else if (c < ' ' || c > '~') {
                String hex = Integer.toHexString(c);
                out.append("\\u").append("0000".substring(hex.length())).append(hex);
            } else {
                out.append(c);
            }
        }
        return out.append('"').toString();
    }

    static SuiteEntry add(SuiteEntry parent, int kind, String name) {
        SuiteEntry e = new SuiteEntry();
        e.kind = kind;
        e.name = name;
        if (kind == SuiteEntry.SUITE || kind == SuiteEntry.COMMAND) {
            e.realName = name;
        }
        SuiteRegistry.appendChild(e, parent);
        if (kind == SuiteEntry.MIDLET) {
            e.midletNumber = parent.childCount;
            e.className = "app." + name.trim();
        }
        return e;
    }

    static SuiteEntry suite(SuiteEntry parent, String name, int number, int midlets) {
        SuiteEntry s = add(parent, SuiteEntry.SUITE, name);
        s.storageName = SuiteRegistry.storageName(number);
        s.vendor = "Vendor " + number;
        s.installTime = 1165000000000L + number;
        for (int i = 1; i <= midlets; i++) {
            add(s, SuiteEntry.MIDLET, name + " #" + i);
        }
        return s;
    }

    // A tree of folders, suites, MIDlets and commands using every stored
    // field, names with "," "\" "=" and characters beyond ASCII, from a seed.
    static void generate(SuiteEntry root, int seed) {
        String[] names = {"Plain", "Comma, here", "Back\\slash", "Equals=sign", "\u00e9t\u00e9", "\u4e2d\u6587",
                          "Trailing\\", "Inner  blanks"};
        int number = 0;
        Vector folders = new Vector();
        folders.addElement(root);
        for (int i = 0; i < 40; i++) {
            seed = seed * 1103515245 + 12345;
            int r = (seed >>> 8) & 0xFFFF;
            SuiteEntry parent = (SuiteEntry) folders.elementAt(r % folders.size());
            String name = names[(r >> 4) % names.length] + " " + i;
            switch ((r >> 8) % 4) {
                case 0: {
                    SuiteEntry f = add(parent, SuiteEntry.FOLDER, name);
                    f.removable = (r & 1) != 0;
                    f.modifiableContent = (r & 2) != 0;
                    f.preinstalled = false;
                    f.hidden = (r & 4) != 0 && i > 20;
                    folders.addElement(f);
                    break;
                }
                case 1: {
                    SuiteEntry c = add(parent, SuiteEntry.COMMAND, name);
                    c.linkedIn = (r & 1) != 0;
                    c.iconName = "/cmd" + i + ".png";
                    c.iconState = 1;
                    break;
                }
                default: {
                    SuiteEntry s = suite(parent, name, number++, r % 4);
                    s.realName = (r & 1) != 0 ? name : "Installed as " + i;
                    s.preinstalled = (r & 2) != 0;
                    s.linkedIn = (r & 4) != 0;
                    s.removable = (r & 8) != 0;
                    if ((r & 16) != 0) {
                        s.domain = "trusted";
                        s.rootKeyHash = "k" + r;
                        s.rootCertHash = "c" + r;
                        s.signingInfo = "CN=Signer, O=Back\\slash";
                        s.permissions = "0102030";
                        s.groupPermissions = "3333";
                        s.suiteId = "id" + i;
                        s.version = "1." + i;
                    }
                    break;
                }
            }
        }
        SuiteRegistry.nextRoot = number;
    }

    static byte[] fileBytes(String path) throws IOException {
        int size = NativeFile.fileSize(path);
        byte[] bytes = new byte[size];
        InputStream in = AmsStorage.openInput(path);
        int at = 0;
        while (at < size) {
            int n = in.read(bytes, at, size - at);
            if (n < 0) {
                break;
            }
            at += n;
        }
        in.close();
        return bytes;
    }

    static boolean same(byte[] a, byte[] b) {
        if (a.length != b.length) {
            return false;
        }
        for (int i = 0; i < a.length; i++) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    static void putFile(String from, String to) throws IOException {
        AmsStorage.copyFile(from, to, null);
    }

    // ---------------------------------------------------------------- cases

    void handWritten() throws IOException {
        System.out.println("-- hand-written selector.utf");
        putFile("/fixtures/handwritten.utf", UTF);
        boolean whole = SuiteRegistry.init();
        System.out.println("read whole: " + whole + ", root " + show(SuiteRegistry.root.name));
        System.out.print(dump(SuiteRegistry.root));
        System.out.println("listSuites: " + names(SuiteRegistry.listSuites(null)));
        System.out.println("listAllSuites: " + names(SuiteRegistry.listAllSuites()));
        System.out.println("listFolders: " + names(SuiteRegistry.listFolders(null)));
        System.out.println("listAllFolders: " + names(SuiteRegistry.listAllFolders()));
        System.out.println("find s3_: " + show(SuiteRegistry.find("s3_").name));
        System.out.println("findByVendorName Chess: " + show(SuiteRegistry.findByVendorName("Chess",
                "Back\\Slash Ltd").storageName));
        SuiteEntry games = SuiteRegistry.findFolderByName("Games");
        System.out.println("childAt 0 and 1: " + show(SuiteRegistry.childAt(games, 0).name) + " "
                + show(SuiteRegistry.childAt(games, 1).name));
        System.out.println("childByClass: " + show(SuiteRegistry.childByClass(SuiteRegistry.find("s3_"),
                "chess.Main").name));
        System.out.println("storageNumber s12_: " + SuiteRegistry.storageNumber("s12_"));
        SuiteEntry created = SuiteRegistry.findSuite(games, "s8_", true);
        System.out.println("created s8_ in " + show(created.parent.name) + ", last: " + (created.next == null)
                + ", found again: " + (SuiteRegistry.find("s8_") == created));
    }

    static String names(Vector v) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < v.size(); i++) {
            out.append(i == 0 ? "" : " ").append(show(((SuiteEntry) v.elementAt(i)).name));
        }
        return out.toString();
    }

    void generatedRoundTrip() throws IOException {
        System.out.println("-- generated tree");
        SuiteEntry root = SuiteRegistry.newRoot();
        SuiteRegistry.root = root;
        SuiteRegistry.tckRunnerEnabled = true;
        generate(root, 4711);
        String before = dump(root);
        SuiteRegistry.save(root);
        byte[] first = fileBytes(UTF);
        boolean whole = SuiteRegistry.init();
        String after = dump(SuiteRegistry.root);
        System.out.println("read whole: " + whole + ", " + first.length + " bytes, loads back equal: "
                + before.equals(after));
        if (!before.equals(after)) {
            System.out.print(before + "-- loaded\n" + after);
        }
        SuiteRegistry.save(SuiteRegistry.root);
        System.out.println("saved again to the same bytes: " + same(first, fileBytes(UTF)));
        System.out.println("selector.wrt left: " + NativeFile.exists("/appdb/selector.wrt"));
        SuiteRegistry.tckRunnerEnabled = false;
    }

    void listOrder() {
        System.out.println("-- list order");
        SuiteEntry root = SuiteRegistry.newRoot();
        add(root, SuiteEntry.FOLDER, "b");
        SuiteEntry a = suite(root, "A", 1, 0);
        add(a, SuiteEntry.MIDLET, "z");
        add(a, SuiteEntry.MIDLET, "y");
        add(root, SuiteEntry.FOLDER, "c").preinstalled = true;
        ObjectList list = new ObjectList(8, 8);
        for (SuiteEntry e = root.firstChild; e != null; e = e.next) {
            list.addElement(e);
            for (SuiteEntry m = e.firstChild; m != null; m = m.next) {
                list.addElement(m);
            }
        }
        Sort.sort(list, new Comparer() {
            public int compare(Object x, Object y) {
                return SuiteEntry.compare((SuiteEntry) x, (SuiteEntry) y);
            }
        });
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < list.size(); i++) {
            SuiteEntry e = (SuiteEntry) list.elementAt(i);
            out.append(i == 0 ? "" : ", ").append(e.name);
        }
        System.out.println("sorted: " + out);
        SuiteEntry lower = suite(root, "a", 2, 0);
        System.out.println("A and a compare: " + SuiteEntry.compare(a, lower));
    }

    void textLimit() throws IOException {
        System.out.println("-- 65535 encoded bytes");
        SuiteEntry root = SuiteRegistry.newRoot();
        SuiteRegistry.root = root;
        SuiteRegistry.nextRoot = 2;
        suite(root, "Small", 0, 1);
        SuiteEntry big = suite(root, "", 1, 1);
        // A two-byte character counts twice.
        StringBuffer name = new StringBuffer("\u00e9");
        big.name = name.toString();
        int length = SuiteRegistry.text(root).length() + 1;
        while (length < 65535) {
            name.append('x');
            length++;
        }
        big.name = name.toString();
        SuiteRegistry.save(root);
        byte[] saved = fileBytes(UTF);
        System.out.println("65535 saved: " + saved.length + " bytes, count word "
                + (((saved[0] & 0xFF) << 8) | (saved[1] & 0xFF)));
        big.name = name.append('y').toString();
        try {
            SuiteRegistry.save(root);
            System.out.println("65536 saved");
        } catch (IOException e) {
            System.out.println("65536 refused: " + e.getMessage());
        }
        System.out.println("selector.utf unchanged: " + same(saved, fileBytes(UTF)) + ", selector.wrt left: "
                + NativeFile.exists("/appdb/selector.wrt") + ", tree keeps the change: "
                + big.name.endsWith("y"));
        big.name = "\u4e2d";
        SuiteRegistry.save(root);
        System.out.println("saved after shortening: " + fileBytes(UTF).length + " bytes");
    }
}
