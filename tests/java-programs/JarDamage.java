import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.util.Hashtable;
import java.util.Vector;

import com.vylo.io.BinaryInputStream;
import com.vylo.io.FastByteArrayInputStream;
import com.vylo.io.NativeFile;
import com.vylo.vm.SuiteResourceFinder;
import com.vylo.vm.VM;
import com.vylo.zip.JarLookup;
import com.vylo.zip.ZipArchive;

// Damaged copies of by-jar.jar (made once by jar; its layout never
// changes) and of the stored app-stored.zip, read from memory, one damage
// a row: each gives the reader's error or an archive without members,
// never anything else.
// A directory that cannot be read is reported on the console; those
// reports are caught here and shown by their first line.
public class JarDamage implements Runnable {
    // Set up by run: an image's static initialisers run at start-up, before
    // the console is there.
    static PrintStream console;
    static ByteArrayOutputStream reports;
    static PrintStream reportStream;

    byte[] jar;
    byte[] stored;

    public void run() {
        setUp();
        try {
            jar = load("/by-jar.jar");
            stored = load("/app-stored.zip");
            directoryDamage();
            reportsAndResources();
            memberDamage();
            memberChecks();
            truncations();
        } catch (Throwable t) {
            quiet(false);
            System.out.println("failed: " + t);
        }
    }

    static void setUp() {
        console = System.out;
        reports = new ByteArrayOutputStream();
        reportStream = new PrintStream(reports);
    }

    static byte[] load(String path) throws IOException {
        NativeFile file = NativeFile.open(path, 1);
        BinaryInputStream in = file.getInputStream();
        byte[] bytes = new byte[in.length()];
        int n = 0;
        while (n < bytes.length) {
            n += in.read(bytes, n, bytes.length - n);
        }
        file.close();
        return bytes;
    }

    // ---------------------------------------------------------------- the records

    static int u16(byte[] b, int i) {
        return (b[i] & 0xff) | (b[i + 1] & 0xff) << 8;
    }

    static int u32(byte[] b, int i) {
        return u16(b, i) | u16(b, i + 2) << 16;
    }

    static void put16(byte[] b, int i, int v) {
        b[i] = (byte) v;
        b[i + 1] = (byte) (v >> 8);
    }

    static void put32(byte[] b, int i, int v) {
        put16(b, i, v);
        put16(b, i + 2, v >> 16);
    }

    static byte[] copy(byte[] b, int length) {
        byte[] c = new byte[length];
        System.arraycopy(b, 0, c, 0, Math.min(length, b.length));
        return c;
    }

    static int endRecord(byte[] b) {
        for (int i = b.length - 22; i >= 0; i--) {
            if (u32(b, i) == 0x06054b50) {
                return i;
            }
        }
        throw new RuntimeException("no end record");
    }

    // The central header of the named member (null: the n-th header).
    static int central(byte[] b, String name, int n) {
        int at = u32(b, endRecord(b) + 16);
        for (int i = 0; i < u16(b, endRecord(b) + 10); i++) {
            int nameLength = u16(b, at + 28);
            if (name == null ? i == n : new String(b, at + 46, nameLength).equals(name)) {
                return at;
            }
            at += 46 + nameLength + u16(b, at + 30) + u16(b, at + 32);
        }
        throw new RuntimeException("no member " + name);
    }

    static int local(byte[] b, String name) {
        return u32(b, central(b, name, 0) + 42);
    }

    static int data(byte[] b, String name) {
        int at = local(b, name);
        return at + 30 + u16(b, at + 26) + u16(b, at + 28);
    }

    // ---------------------------------------------------------------- reading

    static void quiet(boolean on) {
        PrintStream out = on ? reportStream : console;
        VM.setOut(out);
        VM.setErr(out);
    }

    // The report's first line; the stack trace of the exception it names
    // must follow.
    static String firstReport() {
        String text = reports.toString();
        int end = text.indexOf('\n');
        if (end < 0) {
            return text;
        }
        String first = text.substring(0, end);
        int at = first.indexOf(": got exception: ");
        if (at < 0) {
            return first;
        }
        String named = first.substring(at + 17);
        return text.startsWith(named + "\n", end + 1) ? first : first + ", without its stack trace";
    }

    static ZipArchive open(byte[] bytes) throws IOException {
        ZipArchive archive = new ZipArchive();
        archive.open(new FastByteArrayInputStream(bytes));
        return archive;
    }

    static byte[] readAll(InputStream in) throws IOException {
        byte[] bytes = new byte[in.available()];
        if (in.read(bytes, 0, bytes.length) != bytes.length && bytes.length > 0) {
            throw new IOException("short");
        }
        return bytes;
    }

    // The named member read whole (CRC checked) and through a stream, or,
    // without a name, how many members read whole.
    static String attempt(BinaryInputStream stream, String member) {
        reports.reset();
        quiet(true);
        String result;
        try {
            ZipArchive archive = new ZipArchive();
            archive.open(stream);
            if (archive.entries == null) {
                result = "no members";
            } else if (member == null) {
                int good = 0;
                for (int i = 0; i < archive.entries.length; i++) {
                    if (read(archive, archive.entries[i].name).startsWith("read")) {
                        good++;
                    }
                }
                result = archive.entries.length + " entries, " + good + " read";
            } else {
                String streamed;
                try {
                    streamed = "stream gives " + readAll(archive.getInputStream(JarLookup.findEntry(archive, member, false))).length;
                } catch (Throwable t) {
                    streamed = "stream: " + t;
                }
                result = read(archive, member) + ", " + streamed;
            }
        } catch (Throwable t) {
            result = "escaped " + t;
        }
        quiet(false);
        String report = firstReport();
        return report.length() == 0 ? result : result + " (reported: " + report + ")";
    }

    static String read(ZipArchive archive, String name) {
        try {
            int[] range = new int[2];
            byte[] bytes = JarLookup.readEntry(archive, name, false, range);
            return bytes == null ? "not found" : "read " + range[1];
        } catch (Throwable t) {
            return t.toString();
        }
    }

    static void row(String label, byte[] bytes, String member) {
        System.out.println(label + ": " + attempt(new FastByteArrayInputStream(bytes), member));
    }

    // ---------------------------------------------------------------- the tables

    void directoryDamage() {
        int end = endRecord(jar);
        row("intact", jar, null);
        byte[] b = copy(jar, jar.length);
        b[end] = 'Q';
        row("no end record", b, null);
        // The longest comment a record can give: found by the scan back.
        b = copy(jar, jar.length + 65535);
        put16(b, end + 20, 65535);
        for (int i = jar.length; i < b.length; i++) {
            b[i] = (byte) ('P' + (i & 1));
        }
        row("comment of 65535 bytes", b, null);
        b = copy(jar, jar.length + 70000);
        row("70000 bytes after the end record", b, null);
        b = copy(jar, jar.length);
        put32(b, central(b, null, 4), 0x02014b51);
        row("central signature of the fifth of 9 wrong", b, null);
        b = copy(jar, jar.length);
        put32(b, central(b, null, 8), 0);
        row("central signature of the last wrong", b, null);
        b = copy(jar, jar.length);
        put16(b, end + 10, 10);
        row("one entry more than the directory holds", b, null);
        b = copy(jar, jar.length);
        put16(b, end + 10, 3);
        row("three entries counted", b, null);
        b = copy(jar, jar.length);
        put32(b, end + 16, jar.length + 5);
        row("directory offset beyond the file", b, null);
        b = copy(jar, jar.length);
        put32(b, end + 16, -2);
        row("directory offset negative", b, null);
        b = copy(jar, jar.length);
        put16(b, central(b, null, 8) + 28, 0xffff);
        row("name length beyond the file", b, null);
        row("21 bytes", copy(jar, 21), null);
        row("nothing", new byte[0], null);
        System.out.println("length unknown: " + attempt(new FastByteArrayInputStream(jar) {
            public int length() {
                return -1;
            }
        }, null));
        // An archive comment made by zip: the scan finds the record.
        row("stored, with a comment", stored, null);
        // The name in the directory only: lookups give the first of the two.
        b = copy(stored, stored.length);
        int first = central(b, "a/readme.txt", 0);
        int second = central(b, "data/far.bin", 0);
        String twice = first < second ? "a/readme.txt" : "data/far.bin";
        System.arraycopy(twice.getBytes(), 0, b, Math.max(first, second) + 46, 12);
        try {
            quiet(true);
            ZipArchive archive = open(b);
            quiet(false);
            System.out.println("a name twice: the first in directory order is found "
                    + (JarLookup.findEntry(archive, twice, false).localHeaderOffset == local(stored, twice)));
        } catch (IOException e) {
            quiet(false);
            System.out.println("a name twice: " + e);
        }
    }

    // While the directory cannot be read, every lookup tries again and
    // reports again; a member that cannot be read is no resource, and
    // nothing is printed for it.
    void reportsAndResources() throws IOException {
        byte[] b = copy(jar, jar.length);
        b[endRecord(b)] = 'Q';
        reports.reset();
        quiet(true);
        ZipArchive archive = open(b);
        Object found = JarLookup.findEntry(archive, "one.txt", false);
        Object read = JarLookup.readEntryBytes(archive, "one.txt", true);
        quiet(false);
        System.out.println("no directory: findEntry " + found + ", readEntryBytes " + read + ", "
                + count(reports.toString(), ": got exception: ") + " reports");
        b = copy(jar, jar.length);
        b[local(b, "text/lines.txt") + 3] = 5;
        SuiteResourceFinder finder = new SuiteResourceFinder(open(b));
        reports.reset();
        quiet(true);
        InputStream in = finder.getResourceAsStream("text/lines.txt");
        quiet(false);
        String printed = firstReport();
        System.out.println("resource with a damaged header: " + in + ", printed "
                + (printed.length() == 0 ? "nothing" : printed));
        System.out.println("resource beside it: " + finder.getResourceAsStream("one.txt").read());
    }

    static int count(String text, String part) {
        int n = 0;
        for (int at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) {
            n++;
        }
        return n;
    }

    void memberDamage() {
        String deflated = "text/lines.txt";
        byte[] b = copy(jar, jar.length);
        row("intact, deflated", b, deflated);
        row("intact, stored", stored, deflated);
        b = copy(jar, jar.length);
        b[local(b, deflated) + 3] = 5;
        row("local signature wrong", b, deflated);
        b = copy(stored, stored.length);
        put16(b, local(b, deflated) + 8, 8);
        row("local method deflated, directory stored", b, deflated);
        b = copy(stored, stored.length);
        put16(b, local(b, deflated) + 8, 12);
        put16(b, central(b, deflated, 0) + 10, 12);
        row("method 12 in both headers", b, deflated);
        b = copy(jar, jar.length);
        put32(b, central(b, deflated, 0) + 16, 0x12345678);
        row("CRC wrong, deflated", b, deflated);
        b = copy(stored, stored.length);
        put32(b, central(b, deflated, 0) + 16, 0x12345678);
        row("CRC wrong, stored", b, deflated);
        b = copy(jar, jar.length);
        put32(b, central(b, deflated, 0) + 20, u32(jar, central(jar, deflated, 0) + 20) / 2);
        row("deflate data cut in half", b, deflated);
        b = copy(jar, jar.length);
        for (int i = 0; i < 8; i++) {
            b[data(b, deflated) + 3 + i] ^= 0xff;
        }
        row("deflate data flipped at its start", b, deflated);
        b = copy(jar, jar.length);
        b[data(b, deflated) + 700] ^= 0x10;
        row("deflate data flipped in the middle", b, deflated);
        b = copy(jar, jar.length);
        put32(b, central(b, deflated, 0) + 24, 7577 + 100);
        row("size larger than the data, deflated", b, deflated);
        b = copy(jar, jar.length);
        put32(b, central(b, deflated, 0) + 24, 7577 - 100);
        row("size smaller than the data, deflated", b, deflated);
        b = copy(jar, jar.length);
        put32(b, central(b, deflated, 0) + 24, -7577);
        row("size negative, deflated", b, deflated);
        b = copy(jar, jar.length);
        put32(b, central(b, deflated, 0) + 24, 0x7ffffff0);
        row("size 0x7ffffff0, deflated", b, deflated);
        b = copy(jar, jar.length);
        put32(b, central(b, deflated, 0) + 20, 0x7ffffff0);
        row("compressed size beyond the file, deflated", b, deflated);
        b = copy(stored, stored.length);
        put32(b, central(b, deflated, 0) + 20, 7577 + 10);
        row("size larger than the data, stored", b, deflated);
        b = copy(stored, stored.length);
        put32(b, central(b, deflated, 0) + 20, 7577 - 10);
        row("size smaller than the data, stored", b, deflated);
        b = copy(stored, stored.length);
        put32(b, central(b, deflated, 0) + 20, stored.length);
        row("size beyond the file, stored", b, deflated);
        b = copy(jar, jar.length);
        put32(b, central(b, deflated, 0) + 42, jar.length + 1);
        row("local header offset beyond the file", b, deflated);
        b = copy(jar, jar.length);
        put32(b, central(b, deflated, 0) + 42, 0x80000000);
        row("local header offset negative", b, deflated);
        b = copy(jar, jar.length);
        put32(b, central(b, deflated, 0) + 42, jar.length - 10);
        row("local header cut by the end of the file", b, deflated);
    }

    // The installer's check of one member (read through, its size and CRC
    // compared): sound, or an IOException naming the member.
    static void check(String label, byte[] bytes, String member) {
        String result;
        try {
            ZipArchive archive = open(bytes);
            archive.checkMember(JarLookup.findEntry(archive, member, false));
            result = "sound";
        } catch (Throwable t) {
            result = t.toString();
        }
        System.out.println("check " + label + ": " + result);
    }

    void memberChecks() {
        String member = "text/lines.txt";
        check("intact, deflated", jar, member);
        check("intact, stored", stored, member);
        byte[] b = copy(jar, jar.length);
        put32(b, central(b, member, 0) + 16, 0x12345678);
        check("CRC wrong, deflated", b, member);
        b = copy(stored, stored.length);
        put32(b, central(b, member, 0) + 16, 0x12345678);
        check("CRC wrong, stored", b, member);
        b = copy(jar, jar.length);
        put32(b, central(b, member, 0) + 24, 7577 + 100);
        check("size larger than the data, deflated", b, member);
        b = copy(jar, jar.length);
        put32(b, central(b, member, 0) + 20, 0x7ffffff0);
        check("compressed size beyond the file", b, member);
        b = copy(jar, jar.length);
        put16(b, central(b, member, 0) + 8, 1);
        check("flagged encrypted", b, member);
    }

    // The archive cut at offsets through every part of it.
    void truncations() {
        Tally tally = new Tally();
        for (int length = 0; length < jar.length; length += length < 32 || length > jar.length - 32 ? 1 : 199) {
            tally.add(attempt(new FastByteArrayInputStream(copy(jar, length)), null));
        }
        tally.print("cut at");
    }

    // Outcomes counted in the order first seen.
    static final class Tally {
        final Vector keys = new Vector();
        final Hashtable counts = new Hashtable();

        void add(String key) {
            Integer n = (Integer) counts.get(key);
            if (n == null) {
                keys.addElement(key);
                n = new Integer(0);
            }
            counts.put(key, new Integer(n.intValue() + 1));
        }

        void print(String title) {
            System.out.println(title + ":");
            for (int i = 0; i < keys.size(); i++) {
                System.out.println("  " + counts.get(keys.elementAt(i)) + " x " + keys.elementAt(i));
            }
        }
    }
}
