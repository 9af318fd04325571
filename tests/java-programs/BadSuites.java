import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.util.Vector;

import com.vylo.ams.AmsStorage;
import com.vylo.ams.AmsUtil;
import com.vylo.ams.InstallException;
import com.vylo.ams.InstallRequest;
import com.vylo.ams.Installer;
import com.vylo.ams.SuiteRegistry;
import com.vylo.io.NativeFile;
import com.vylo.zip.DeflaterOutputStream;
import com.vylo.zip.ZipArchive;
import com.vylo.zip.ZipArchiveEntry;

import support.NoNetwork;

// Suites the installer must refuse, each made from a good descriptor and
// archive by one change: the reason, the status line reported, and that
// nothing stays behind (the registry file unchanged, no file under the
// storage name the request took, no temporary file after the clean-up).
public class BadSuites implements Runnable {
    static final String GOOD_MANIFEST = "Manifest-Version: 1.0\nMIDlet-Name: One\nMIDlet-Version: 1.0\n"
            + "MIDlet-Vendor: Vylo Tests\nMIDlet-1: One, , OneMain\nMicroEdition-Profile: MIDP-2.0\n"
            + "MicroEdition-Configuration: CLDC-1.1\n";
    // Stands for the bytes C3 28, which no UTF-8 decoder accepts.
    static final String BAD_UTF8 = "<C3 28>";
    static final String LONG_URL;
    static {
        StringBuffer b = new StringBuffer("http://notify.example.com/");
        while (b.length() < 257) {
            b.append('x');
        }
        LONG_URL = b.toString();
    }

    // Label, descriptor change ("-Key" drops a line, "Key: value" replaces
    // or adds one; BAD_UTF8 in it becomes bytes that are no UTF-8), archive
    // ("good", "none", "garbage", "empty", "half", a manifest change in the
    // same form after "manifest ", or a damage of the archive of the good
    // manifest after "damage ": see damagedZip), forced.
    static final String[][] CASES = {
        {"no name", "-MIDlet-Name", "good"},
        {"no version", "-MIDlet-Version", "good"},
        {"no vendor", "-MIDlet-Vendor", "good"},
        {"no archive URL", "-MIDlet-Jar-URL", "good"},
        {"no archive size", "-MIDlet-Jar-Size", "good"},
        {"archive size wrong", "MIDlet-Jar-Size: 100", "good"},
        {"archive size not a number", "MIDlet-Jar-Size: 12x", "good"},
        {"version 1.0.2.3", "MIDlet-Version: 1.0.2.3", "manifest MIDlet-Version: 1.0.2.3"},
        {"version 1..2", "MIDlet-Version: 1..2", "manifest MIDlet-Version: 1..2"},
        {"manifest name differs", "", "manifest MIDlet-Name: Other"},
        {"manifest version differs", "", "manifest MIDlet-Version: 1.1"},
        {"manifest vendor differs", "", "manifest MIDlet-Vendor: Others"},
        {"manifest without name", "", "manifest -MIDlet-Name"},
        {"manifest without version", "", "manifest -MIDlet-Version"},
        {"manifest without vendor", "", "manifest -MIDlet-Vendor"},
        {"no MIDlet-1", "-MIDlet-1", "manifest -MIDlet-1"},
        {"archive no ZIP", "", "garbage"},
        {"archive empty", "", "empty"},
        {"archive truncated", "", "half"},
        {"CLDC-2.0", "MicroEdition-Configuration: CLDC-2.0", "manifest MicroEdition-Configuration: CLDC-2.0"},
        {"MIDP-3.0", "MicroEdition-Profile: MIDP-3.0", "manifest MicroEdition-Profile: MIDP-3.0"},
        {"notify URL of 257", "MIDlet-Install-Notify: " + LONG_URL, "good"},
        {"descriptor missing", "", "good", "nojad"},
        {"archive missing", "", "none"},
        {"signed, no certificate", "MIDlet-Jar-RSA-SHA1: c2lnbmVk", "good"},
        {"signed, certificate no DER", "MIDlet-Jar-RSA-SHA1: c2lnbmVk\nMIDlet-Certificate-1-1: Y2VydA==", "good"},
        {"install confirm, not forced", "MIDlet-Install-Confirm: Sure?", "good", "unforced"},
        {"manifest deflated, its size 0xffffffff", "", "damage size ffffffff"},
        {"manifest deflated, its size 0x7ffffff0", "", "damage size 7ffffff0"},
        {"65,000 members in the directory's count", "", "damage count"},
        {"class member encrypted", "", "damage encrypted"},
        {"MIDlet class no class file", "", "damage class"},
        {"MIDlet class missing", "MIDlet-1: One, , Absent", "manifest MIDlet-1: One, , Absent"},
        {"MIDlet-1 naming ../../Evil", "MIDlet-1: One, , ../../Evil", "manifest MIDlet-1: One, , ../../Evil"},
        {"descriptor not UTF-8", "MIDlet-Description: " + BAD_UTF8, "good"},
        {"manifest not UTF-8", "", "manifest MIDlet-Description: " + BAD_UTF8},
    };

    static String hostRoot;
    static ByteArrayOutputStream requests = new ByteArrayOutputStream();
    static byte[] goodJar;
    static byte[] classBytes;

    public void run() {
        NoNetwork.use();
        try {
            hostRoot = System.getProperty("BadSuites.hostFiles");
            Installer.startUp();
            AmsUtil.requestLog = new PrintStream(requests);
            goodJar = readAll("/good.jar");
            ZipArchive a = new ZipArchive();
            a.openOrFail(NativeFile.open("/good.jar", 1).getInputStream());
            ZipArchiveEntry[] entries = a.entries;
            for (int i = 0; i < entries.length; i++) {
                if (entries[i].name.equals("OneMain.class")) {
                    int[] range = new int[2];
                    byte[] bytes = a.readEntry(entries[i], range, true);
                    classBytes = new byte[range[1]];
                    System.arraycopy(bytes, range[0], classBytes, 0, range[1]);
                }
            }
            a.close();
            String goodJad = new String(readAll("/good.jad"), "UTF-8");
            // Another suite installed first, for a registry file to keep unchanged.
            runCase(new String[] {"another suite", "MIDlet-Name: Keeper", "manifest MIDlet-Name: Keeper"}, goodJad);
            for (int i = 0; i < CASES.length; i++) {
                runCase(CASES[i], goodJad);
            }
        } catch (Throwable t) {
            System.out.println("unexpected " + t);
            t.printStackTrace();
        }
    }

    static void runCase(String[] c, String goodJad) throws IOException {
        String registry = AmsStorage.path(SuiteRegistry.FILE_NAME);
        byte[] registryBefore = AmsStorage.exists(registry) ? readAll(registry) : new byte[0];
        String archive = c[2];
        byte[] jar = archive.equals("good") ? goodJar
                : archive.equals("garbage") ? "this is no archive".getBytes()
                : archive.equals("empty") ? new byte[0]
                : archive.equals("half") ? cut(goodJar, goodJar.length / 2)
                : archive.equals("none") ? null
                : archive.startsWith("damage ") ? damagedZip(archive.substring("damage ".length()))
                : storedZip(badUtf8(changed(GOOD_MANIFEST, archive.substring("manifest ".length()))), classBytes);
        Installer.deleteQuietly("/case.jar");
        if (jar != null) {
            write("/case.jar", jar);
        }
        String jad = changed(goodJad, "MIDlet-Jar-URL: case.jar");
        jad = changed(jad, "MIDlet-Jar-Size: " + (jar == null ? 0 : jar.length));
        jad = changed(jad, c[1]);
        boolean noJad = c.length > 3 && c[3].equals("nojad");
        boolean forced = !(c.length > 3 && c[3].equals("unforced"));
        write("/case.jad", badUtf8(jad));
        InstallRequest r = new InstallRequest("file://" + hostRoot + (noJad ? "absent.jad" : "case.jad"), forced, 0);
        Installer installer = Installer.getInstance();
        String outcome;
        try {
            boolean done = installer.install(r);
            outcome = done ? "installed" : "question " + r.question.reason + " (" + r.question.detail + ")";
        } catch (InstallException e) {
            outcome = "reason " + e.reason + (e.detail == null ? "" : " (" + e.detail + ")");
        }
        String status = statusLine();
        boolean registrySame = same(registryBefore, readAll(registry));
        int owned = r.storageName == null ? 0 : AmsStorage.list(AmsStorage.path(r.storageName)).size();
        installer.cleanup(r);
        int temporary = AmsStorage.list(AmsStorage.path(Installer.TEMP_NAME)).size();
        System.out.println(c[0] + ": " + outcome + ", report " + status + ", registry same " + registrySame
                + ", files under the new name " + owned + ", temporary after clean-up " + temporary);
    }

    // The status line of the platform request made for the report, if any.
    static String statusLine() {
        String text = new String(requests.toByteArray());
        requests.reset();
        int at = text.indexOf("platform request 11 0 ");
        if (at < 0) {
            return "none";
        }
        int end = text.indexOf('\n', at);
        String line = text.substring(at, end);
        return line.substring(line.lastIndexOf('"', line.length() - 2));
    }

    static String changed(String text, String change) {
        int from = 0;
        while (change.length() > 0) {
            int nl = change.indexOf('\n', from);
            String one = nl < 0 ? change.substring(from) : change.substring(from, nl);
            text = changedLine(text, one);
            if (nl < 0) {
                break;
            }
            from = nl + 1;
        }
        return text;
    }

    static String changedLine(String text, String change) {
        boolean drop = change.startsWith("-");
        String key = drop ? change.substring(1) : change.substring(0, change.indexOf(':'));
        StringBuffer out = new StringBuffer();
        boolean replaced = false;
        int from = 0;
        while (from < text.length()) {
            int nl = text.indexOf('\n', from);
            String line = text.substring(from, nl);
            from = nl + 1;
            if (line.startsWith(key + ":")) {
                if (!drop) {
                    out.append(change).append('\n');
                }
                replaced = true;
            } else {
                out.append(line).append('\n');
            }
        }
        if (!replaced && !drop) {
            out.append(change).append('\n');
        }
        return out.toString();
    }

    // The text's UTF-8 bytes, BAD_UTF8 made the bytes C3 28.
    static byte[] badUtf8(String text) throws IOException {
        int at = text.indexOf(BAD_UTF8);
        if (at < 0) {
            return text.getBytes("UTF-8");
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] before = text.substring(0, at).getBytes("UTF-8");
        byte[] after = badUtf8(text.substring(at + BAD_UTF8.length()));
        out.write(before, 0, before.length);
        out.write(0xc3);
        out.write(0x28);
        out.write(after, 0, after.length);
        return out.toByteArray();
    }

    // The good manifest and class with one damage: "size ffffffff" and
    // "size 7ffffff0" the manifest deflated, its central directory claiming
    // that size; "count" an end record counting 65,000 members; "encrypted"
    // the class flagged encrypted; "class" the class member no class file.
    static byte[] damagedZip(String damage) throws IOException {
        byte[] manifest = GOOD_MANIFEST.getBytes("UTF-8");
        if (damage.startsWith("size ")) {
            ByteArrayOutputStream deflated = new ByteArrayOutputStream();
            DeflaterOutputStream d = new DeflaterOutputStream(deflated);
            d.write(manifest, 0, manifest.length);
            d.close();
            return zip(new byte[][] {deflated.toByteArray(), classBytes}, new int[] {8, 0},
                    new int[] {(int) Long.parseLong(damage.substring(5), 16), classBytes.length},
                    new int[] {ZipArchive.crc32(manifest, 0, manifest.length), 0}, 0, 2);
        }
        if (damage.equals("count")) {
            return zip(new byte[][] {manifest, classBytes}, null, null, null, 0, 65000);
        }
        if (damage.equals("encrypted")) {
            return zip(new byte[][] {manifest, classBytes}, null, null, null, 1, 2);
        }
        return storedZip(manifest, "not a class".getBytes());
    }

    static byte[] storedZip(byte[] manifest, byte[] cls) throws IOException {
        return zip(new byte[][] {manifest, cls}, null, null, null, 0, 2);
    }

    // An archive of the manifest and the MIDlet's class: methods (null: both
    // stored), sizes and CRCs claimed (null: their own), the class's flags,
    // and the member count the end record gives.
    static byte[] zip(byte[][] data, int[] methods, int[] sizes, int[] crcs, int classFlags, int count)
            throws IOException {
        String[] names = {"META-INF/MANIFEST.MF", "OneMain.class"};
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ByteArrayOutputStream central = new ByteArrayOutputStream();
        for (int i = 0; i < names.length; i++) {
            int offset = out.size();
            byte[] name = names[i].getBytes("UTF-8");
            int method = methods == null ? 0 : methods[i];
            int size = sizes == null ? data[i].length : sizes[i];
            int crc = crcs != null && methods[i] == 8 ? crcs[i] : ZipArchive.crc32(data[i], 0, data[i].length);
            int flags = i == 1 ? classFlags : 0;
            header(out, 0x04034b50, 20, flags, method, crc, data[i].length, size, name, -1);
            out.write(data[i], 0, data[i].length);
            header(central, 0x02014b50, 20, flags, method, crc, data[i].length, size, name, offset);
        }
        int directory = out.size();
        byte[] c = central.toByteArray();
        out.write(c, 0, c.length);
        le(out, 0x06054b50, 4);
        le(out, 0, 4);
        le(out, count, 2);
        le(out, count, 2);
        le(out, c.length, 4);
        le(out, directory, 4);
        le(out, 0, 2);
        return out.toByteArray();
    }

    // A local header (offset -1) or a central entry.
    static void header(ByteArrayOutputStream out, int signature, int version, int flags, int method, int crc,
            int compressedSize, int size, byte[] name, int offset) {
        le(out, signature, 4);
        if (offset >= 0) {
            le(out, version, 2);
        }
        le(out, version, 2);
        le(out, flags, 2);
        le(out, method, 2);
        le(out, 0, 4);
        le(out, crc, 4);
        le(out, compressedSize, 4);
        le(out, size, 4);
        le(out, name.length, 2);
        le(out, 0, 2);
        if (offset >= 0) {
            le(out, 0, 2);
            le(out, 0, 2);
            le(out, 0, 2);
            le(out, 0, 4);
            le(out, offset, 4);
        }
        out.write(name, 0, name.length);
    }

    static void le(ByteArrayOutputStream out, int value, int bytes) {
        for (int i = 0; i < bytes; i++) {
            out.write(value >>> (8 * i));
        }
    }

    static byte[] cut(byte[] bytes, int length) {
        byte[] part = new byte[length];
        System.arraycopy(bytes, 0, part, 0, length);
        return part;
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

    static void write(String path, byte[] bytes) throws IOException {
        OutputStream out = AmsStorage.openOutput(path);
        out.write(bytes, 0, bytes.length);
        out.close();
    }

    static byte[] readAll(String path) throws IOException {
        InputStream in = AmsStorage.openInput(path);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        AmsStorage.copyStream(in, out);
        in.close();
        return out.toByteArray();
    }
}
