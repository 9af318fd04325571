import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.OutputStream;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.InstallException;
import com.vylo.ams.JadProperties;
import com.vylo.ams.Suite;
import com.vylo.ams.Version;
import com.vylo.io.NativeFile;

// Descriptor and manifest attributes: descriptor texts and the reason and
// attributes they give; descriptor and manifest pairs merged, signed and
// unsigned; the version rules; suite.utf written as the host JVM's
// DataOutputStream writes it and read back, cut short too.
public class DescriptorTables implements Runnable {
    public void run() {
        try {
            NativeFile.mkdir("/appdb");
            descriptors();
            strictDescriptors();
            merges();
            versions();
            suiteFile();
            descriptorFile();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static String longValue() {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < 700; i++) {
            b.append((char) ('a' + i % 26));
        }
        return b.toString();
    }

    // label, text, encoding of its bytes (null: UTF-8, read as the default)
    static final String[][] DESCRIPTORS = {
        {"blank before the colon", "MIDlet-Name : Game\nMIDlet-Vendor: Acme\n", null},
        {"continuation line", "MIDlet-Icon: a\n b\nNext: c\n", null},
        {"continuation keeps further blanks", "A: a\n  b\n", null},
        {"first value wins", "MIDlet-Version: 1.0\nMIDlet-Version: 2.0\n", null},
        {"empty value replaced", "MIDlet-Version:\nMIDlet-Version: 2.0\nMIDlet-Version: 3.0\n", null},
        {"CR line ends", "A: 1\rB: 2\r C\r", null},
        {"CR LF line ends", "A: 1\r\nB: 2\r\n C\r\n\r\nD: 4\r\n", null},
        {"0x1A dropped", "A: 1\u001a\nB: 2\n\u001a", null},
        {"tab in a value", "A: x\ty\n", null},
        {"control character in a value", "A: x\u0001y\nB: 2\n", null},
        {"DEL in a value", "A: x\u007fy\n", null},
        {"= in a key", "A=B: 1\nC: 3\n", null},
        {"separators in keys", "A(: 1\nA@: 2\nA\": 3\nA/: 4\nA{: 5\nA;: 6\nA-b_c.d: 7\n", null},
        {"no colon", "Just text\nA: 1\n", null},
        {"colon first", ": value\n", null},
        {"value trimmed, key not", "A:   spaced  \t\n", null},
        {"no final line end", "A: 1\nB: 2", null},
        {"blank lines", "\n\nA: 1\n\n\n", null},
        {"UTF-8", "MIDlet-Name: Sp\u00e4\u00df \u20ac\n", "UTF-8"},
        {"ISO-8859-1", "MIDlet-Name: Sp\u00e4\u00df\n", "ISO-8859-1"},
        {"long line", "Long: " + longValue() + "\n", null},
        {"empty text", "", null},
    };

    static void descriptors() throws IOException {
        System.out.println("-- descriptors");
        for (int i = 0; i < DESCRIPTORS.length; i++) {
            String[] c = DESCRIPTORS[i];
            byte[] bytes = c[2] == null ? c[1].getBytes("UTF-8") : c[1].getBytes(c[2]);
            JadProperties table = new JadProperties();
            int reason = table.read(new ByteArrayInputStream(bytes), c[2]);
            System.out.println(c[0] + ": reason " + reason + ", " + show(table));
        }
    }

    static final String DESCRIPTOR = "MIDlet-Name: Game\nMIDlet-Version: 1.0\nMIDlet-Vendor: Acme\n"
            + "MIDlet-Jar-URL: game.jar\nMIDlet-Jar-Size: 1234\n";

    static void strictDescriptors() throws IOException {
        System.out.println("-- strict descriptors");
        String[][] cases = {
            {"complete", DESCRIPTOR},
            {"no size", "MIDlet-Name: Game\nMIDlet-Version: 1.0\nMIDlet-Vendor: Acme\nMIDlet-Jar-URL: game.jar\n"},
            {"empty vendor", "MIDlet-Name: Game\nMIDlet-Version: 1.0\nMIDlet-Vendor:\n"},
            {"bad key", DESCRIPTOR + "Bad Key: 1\n"},
            {"bad value", "MIDlet-Name: G\u0002ame\n" + DESCRIPTOR},
        };
        for (int i = 0; i < cases.length; i++) {
            JadProperties table = new JadProperties(true);
            try {
                table.readDescriptor(new ByteArrayInputStream(cases[i][1].getBytes("UTF-8")), null);
                System.out.println(cases[i][0] + ": accepted, " + table.size() + " attributes");
            } catch (InstallException e) {
                System.out.println(cases[i][0] + ": reason " + e.reason + ", detail " + e.detail);
            }
        }
    }

    static final String MANIFEST = "Manifest-Version: 1.0\nMIDlet-Name: Game\nMIDlet-Version: 1.0\n"
            + "MIDlet-Vendor: Acme\nMIDlet-1: Game, /game.png, demo.Game\nMicroEdition-Profile: MIDP-2.0\n"
            + "MicroEdition-Configuration: CLDC-1.1\n";
    static final String SIGNED = "MIDlet-Jar-RSA-SHA1: c2lnbmF0dXJl\n";

    // label, descriptor, manifest
    static final String[][] MERGES = {
        {"same attributes", DESCRIPTOR, MANIFEST},
        {"unsigned, other icon", DESCRIPTOR + "MIDlet-Icon: /a.png\n", MANIFEST + "MIDlet-Icon: /b.png\n"},
        {"signed, other icon", DESCRIPTOR + SIGNED + "MIDlet-Icon: /a.png\n", MANIFEST + "MIDlet-Icon: /b.png\n"},
        {"signed, same icon", DESCRIPTOR + SIGNED + "MIDlet-Icon: /a.png\n", MANIFEST + "MIDlet-Icon: /a.png\n"},
        {"signed, permissions in another order",
            DESCRIPTOR + SIGNED + "MIDlet-Permissions: javax.a, javax.b,javax.c\n",
            MANIFEST + "MIDlet-Permissions: javax.c,javax.a , javax.b\n"},
        {"signed, permission missing", DESCRIPTOR + SIGNED + "MIDlet-Permissions-Opt: javax.a, javax.b\n",
            MANIFEST + "MIDlet-Permissions-Opt: javax.a\n"},
        {"signed, other permission", DESCRIPTOR + SIGNED + "MIDlet-Permissions: javax.a, javax.b\n",
            MANIFEST + "MIDlet-Permissions: javax.a, javax.x\n"},
        {"unsigned, other name", DESCRIPTOR, MANIFEST + "MIDlet-Name: Other\n"},
        {"unsigned, version 1.0.0", DESCRIPTOR, MANIFEST + "MIDlet-Version: 1.0.0\n"},
        {"unsigned, version 1.1", DESCRIPTOR, MANIFEST + "MIDlet-Version: 1.1\n"},
        {"unsigned, version 1.x", DESCRIPTOR, MANIFEST + "MIDlet-Version: 1.x\n"},
        {"unsigned, other vendor", DESCRIPTOR, MANIFEST + "MIDlet-Vendor: Other\n"},
        {"manifest adds attributes", DESCRIPTOR, MANIFEST + "MIDlet-2: Two, , demo.Two\n"},
        {"manifest key with a dot", DESCRIPTOR, MANIFEST + "Created.By: ecj\n"},
        {"manifest value with a control character", DESCRIPTOR, MANIFEST + "X-Note: a\u0001b\n"},
        {"manifest without vendor", DESCRIPTOR,
            "MIDlet-Name: Game\nMIDlet-Version: 1.0\nMIDlet-1: Game, , demo.Game\n"
            + "MicroEdition-Profile: MIDP-2.0\nMicroEdition-Configuration: CLDC-1.1\n"},
        {"no MIDlet-1", DESCRIPTOR, "MIDlet-Name: Game\nMIDlet-Version: 1.0\nMIDlet-Vendor: Acme\n"
            + "MicroEdition-Profile: MIDP-2.0\nMicroEdition-Configuration: CLDC-1.1\n"},
        {"no profile", DESCRIPTOR, "MIDlet-Name: Game\nMIDlet-Version: 1.0\nMIDlet-Vendor: Acme\n"
            + "MIDlet-1: Game, , demo.Game\nMicroEdition-Configuration: CLDC-1.1\n"},
        {"MIDlet-1 from the descriptor only", DESCRIPTOR + "MIDlet-1: Game, , demo.Game\n",
            "MIDlet-Name: Game\nMIDlet-Version: 1.0\nMIDlet-Vendor: Acme\n"
            + "MicroEdition-Profile: MIDP-2.0\nMicroEdition-Configuration: CLDC-1.0\n"},
    };

    static void merges() throws IOException {
        System.out.println("-- manifests merged");
        for (int i = 0; i < MERGES.length; i++) {
            String[] c = MERGES[i];
            JadProperties table = new JadProperties(true);
            table.readDescriptor(new ByteArrayInputStream(c[1].getBytes("UTF-8")), null);
            String outcome;
            try {
                int reason = table.mergeManifest(new ByteArrayInputStream(c[2].getBytes("UTF-8")));
                outcome = "reason " + reason;
            } catch (InstallException e) {
                outcome = "InstallException " + e.reason + " (" + e.detail + ")";
            }
            System.out.println(c[0] + ": " + outcome + ", signed " + table.signed);
            System.out.println("  " + show(table));
        }
    }

    static void versions() {
        System.out.println("-- versions");
        String[] forms = {"1", "1.0", "1.0.2", "2.10", "1.2.3.4", "1.", ".1", "1..2", "-1", "+1", "1.-2", " 1", "1a", "",
            "2147483647", "2147483648"};
        for (int i = 0; i < forms.length; i++) {
            String outcome;
            try {
                outcome = Version.check(forms[i]) + " parts";
            } catch (NumberFormatException e) {
                outcome = "NumberFormatException";
            }
            System.out.println("check \"" + forms[i] + "\": " + outcome);
        }
        String[][] pairs = {{"2.10", "2.9"}, {"1.0", "1.0.0"}, {"1", "1.0.0"}, {"1.2.3.4", "1.2.3"}, {"1.2", "1.10"},
            {"0.9.9", "1"}, {null, null}, {null, "1"}, {"1", null}, {"1.", "1"}, {".1", "0.1"}, {"1..2", "1.0.2"},
            {"-1", "1"}, {"+1", "1"}};
        for (int i = 0; i < pairs.length; i++) {
            String outcome;
            try {
                outcome = String.valueOf(Version.compare(pairs[i][0], pairs[i][1]));
            } catch (NumberFormatException e) {
                outcome = "NumberFormatException";
            }
            System.out.println("compare " + pairs[i][0] + " " + pairs[i][1] + ": " + outcome);
        }
    }

    static void suiteFile() throws IOException {
        System.out.println("-- suite.utf");
        JadProperties table = new JadProperties();
        String[] pairs = {"MIDlet-Name", "Sp\u00e4\u00dfe", "MIDlet-Version", "1.0.2", "MIDlet-Vendor", "Vylo\u0000Test",
            "MIDlet-1", "Game, /icon.png, demo.Main", "Empty", "", "MIDlet-Name", "second \u20ac"};
        for (int i = 0; i < pairs.length; i += 2) {
            table.addProperty(pairs[i], pairs[i + 1]);
        }
        Suite.saveAttributes(table, "/appdb/s1_");
        byte[] written = CommandLines.readFile("/appdb/s1_suite.utf");
        byte[] host = CommandLines.readFile("/host/suite.utf");
        System.out.println(written.length + " bytes, equal to the host JVM's: " + CommandLines.equal(written, host));
        System.out.println("read back: " + show(Suite.loadAttributes("/appdb/s1_")));
        int[] cuts = {0, 1, 13, 21, 22, host.length - 1};
        for (int i = 0; i < cuts.length; i++) {
            writeFile("/appdb/s2_suite.utf", host, cuts[i]);
            System.out.println("cut at " + cuts[i] + ": " + show(Suite.loadAttributes("/appdb/s2_")));
        }
        byte[] damaged = new byte[host.length];
        System.arraycopy(host, 0, damaged, 0, host.length);
        damaged[40] = (byte) 0xFF;  // inside "1.0.2", no byte of modified UTF-8
        writeFile("/appdb/s3_suite.utf", damaged, damaged.length);
        System.out.println("bad byte in the second value: " + show(Suite.loadAttributes("/appdb/s3_")));
        try {
            Suite.loadAttributes("/appdb/s4_");
            System.out.println("no file: read");
        } catch (IOException e) {
            System.out.println("no file: IOException");
        }
    }

    static void descriptorFile() throws IOException {
        System.out.println("-- descriptor written");
        JadProperties table = new JadProperties();
        table.read(new ByteArrayInputStream("A: 1\nMIDlet-Name: Sp\u00e4\u00df\nEmpty:\n".getBytes("UTF-8")), null);
        table.write("/appdb/out.jad");
        byte[] bytes = CommandLines.readFile("/appdb/out.jad");
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < bytes.length; i++) {
            int b = bytes[i] & 0xFF;
            if (b >= ' ' && b <= '~') {
                out.append((char) b);
            } else {
                out.append('<').append(Integer.toHexString(b)).append('>');
            }
        }
        System.out.println(out.toString());
    }

    static void writeFile(String path, byte[] bytes, int length) throws IOException {
        OutputStream out = AmsStorage.openOutput(path);
        out.write(bytes, 0, length);
        out.close();
    }

    static String show(JadProperties table) {
        StringBuffer out = new StringBuffer();
        out.append(table.size()).append(" attributes");
        for (int i = 0; i < table.size(); i++) {
            out.append(i == 0 ? ": " : "; ");
            escape(out, table.getKeyAt(i));
            out.append('=');
            String value = table.getValueAt(i);
            if (value.length() > 80) {
                out.append('<').append(value.length()).append(" chars ").append(value.substring(690)).append('>');
            } else {
                escape(out, value);
            }
        }
        return out.toString();
    }

    static void escape(StringBuffer out, String value) {
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if (c < ' ' || c > '~') {
                String hex = Integer.toHexString(c);
                out.append("\\u").append("0000".substring(hex.length())).append(hex);
            } else {
                out.append(c);
            }
        }
    }
}
