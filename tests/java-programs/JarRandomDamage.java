import java.io.EOFException;
import java.io.IOException;

import com.vylo.zip.ZipArchive;
import com.vylo.zip.ZipArchiveEntry;

// Seeded random damage of by-jar.jar, read from memory: the reader gives
// its errors or an archive without members, never anything else.
// tools/jar_damage_campaign runs longer campaigns (-DJarRandomDamage.seed
// and -DJarRandomDamage.count).
public class JarRandomDamage extends JarDamage {
    public void run() {
        setUp();
        try {
            jar = load("/by-jar.jar");
            String seed = System.getProperty("JarRandomDamage.seed");
            String count = System.getProperty("JarRandomDamage.count");
            randomDamage(seed == null ? 2104 : Integer.parseInt(seed), count == null ? 1000 : Integer.parseInt(count));
        } catch (Throwable t) {
            quiet(false);
            System.out.println("failed: " + t);
        }
    }

    // Seeded damage: one to three bytes set anywhere, or in the directory
    // and end record where every byte counts. Every member is then read.
    void randomDamage(int seed, int count) {
        int directory = u32(jar, endRecord(jar) + 16);
        Tally archives = new Tally();
        Tally members = new Tally();
        for (int n = 0; n < count; n++) {
            byte[] b = copy(jar, jar.length);
            seed = seed * 1103515245 + 12345;
            int changes = 1 + (seed >>> 16) % 3;
            for (int c = 0; c < changes; c++) {
                seed = seed * 1103515245 + 12345;
                int r = seed >>> 1;
                int from = (r & 1) == 0 ? 0 : directory;
                int at = from + (r >>> 1) % (b.length - from);
                seed = seed * 1103515245 + 12345;
                b[at] = (byte) ((seed & 0x10000) != 0 ? seed >>> 20 : b[at] ^ 1 << ((seed >>> 20) & 7));
            }
            reports.reset();
            quiet(true);
            try {
                ZipArchive archive = open(b);
                ZipArchiveEntry[] entries = archive.entries;
                if (entries == null) {
                    archives.add("no members: " + firstReport());
                } else {
                    archives.add("directory read");
                    for (int i = 0; i < entries.length; i++) {
                        members.add(outcome(archive, entries[i]));
                    }
                }
            } catch (Throwable t) {
                archives.add("unexpected " + t);
            }
            quiet(false);
        }
        archives.print(count + " damaged archives");
        members.print("their members");
    }

    // Reading a member whole and through a stream: both succeed, or each
    // fails with an IOException the reader documents. A damaged size is
    // such an error (or a short read), never an allocation's exception.
    static String outcome(ZipArchive archive, ZipArchiveEntry entry) {
        String whole = kind(archive, entry, true);
        String streamed = kind(archive, entry, false);
        if (whole.equals("read") && !streamed.equals("read")) {
            return "unexpected: read whole, but " + streamed;
        }
        return whole.equals("read") ? "read" : whole;
    }

    static final String[] DOCUMENTED = {"Invalid File Header", "Compression methods don't match",
        "Unknown compression method ", "Bad File CRC", "inflate failed", "Invalid size of member ",
        "Encrypted member "};

    static String kind(ZipArchive archive, ZipArchiveEntry entry, boolean whole) {
        try {
            if (whole) {
                archive.readEntry(entry, new int[2], true);
            } else {
                archive.getInputStream(entry);
            }
            return "read";
        } catch (EOFException e) {
            return "short data";
        } catch (IOException e) {
            String m = e.getMessage();
            for (int i = 0; m != null && i < DOCUMENTED.length; i++) {
                if (m.startsWith(DOCUMENTED[i])) {
                    return DOCUMENTED[i].trim();
                }
            }
            return "unexpected " + e;
        } catch (Throwable t) {
            return "unexpected " + t;
        }
    }

}
