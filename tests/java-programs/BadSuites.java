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
import com.vylo.zip.ZipArchive;
import com.vylo.zip.ZipArchiveEntry;

// Suites the installer must refuse, each made from a good descriptor and
// archive by one change: the reason, the status line reported, and that
// nothing stays behind (the registry file unchanged, no file under the
// storage name the request took, no temporary file after the clean-up).
public class BadSuites implements Runnable {
    static final String GOOD_MANIFEST = "Manifest-Version: 1.0\nMIDlet-Name: One\nMIDlet-Version: 1.0\n"
            + "MIDlet-Vendor: Vylo Tests\nMIDlet-1: One, , OneMain\nMicroEdition-Profile: MIDP-2.0\n"
            + "MicroEdition-Configuration: CLDC-1.1\n";
    static final String LONG_URL;
    static {
        StringBuffer b = new StringBuffer("http://notify.example.com/");
        while (b.length() < 257) {
            b.append('x');
        }
        LONG_URL = b.toString();
    }

    // Label, descriptor change ("-Key" drops a line, "Key: value" replaces
    // or adds one), archive ("good", "none", "garbage", "empty", "half", or
    // a manifest change in the same form after "manifest "), forced.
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
    };

    static String hostRoot;
    static ByteArrayOutputStream requests = new ByteArrayOutputStream();
    static byte[] goodJar;
    static byte[] classBytes;

    public void run() {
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
                : storedZip(changed(GOOD_MANIFEST, archive.substring("manifest ".length())));
        Installer.deleteQuietly("/case.jar");
        if (jar != null) {
            write("/case.jar", jar);
        }
        String jad = changed(goodJad, "MIDlet-Jar-URL: case.jar");
        jad = changed(jad, "MIDlet-Jar-Size: " + (jar == null ? 0 : jar.length));
        jad = changed(jad, c[1]);
        boolean noJad = c.length > 3 && c[3].equals("nojad");
        boolean forced = !(c.length > 3 && c[3].equals("unforced"));
        write("/case.jad", jad.getBytes("UTF-8"));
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

    // An archive of stored members: the manifest and the MIDlet's class.
    static byte[] storedZip(String manifest) throws IOException {
        String[] names = {"META-INF/MANIFEST.MF", "OneMain.class"};
        byte[][] data = {manifest.getBytes("UTF-8"), classBytes};
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ByteArrayOutputStream central = new ByteArrayOutputStream();
        for (int i = 0; i < names.length; i++) {
            int offset = out.size();
            byte[] name = names[i].getBytes("UTF-8");
            int crc = ZipArchive.crc32(data[i], 0, data[i].length);
            header(out, 0x04034b50, 20, 0, crc, data[i].length, name, -1);
            out.write(data[i], 0, data[i].length);
            header(central, 0x02014b50, 20, 0, crc, data[i].length, name, offset);
        }
        int directory = out.size();
        byte[] c = central.toByteArray();
        out.write(c, 0, c.length);
        le(out, 0x06054b50, 4);
        le(out, 0, 4);
        le(out, names.length, 2);
        le(out, names.length, 2);
        le(out, c.length, 4);
        le(out, directory, 4);
        le(out, 0, 2);
        return out.toByteArray();
    }

    // A local header (offset -1) or a central entry of a stored member.
    static void header(ByteArrayOutputStream out, int signature, int version, int method, int crc, int size,
            byte[] name, int offset) {
        le(out, signature, 4);
        if (offset >= 0) {
            le(out, version, 2);
        }
        le(out, version, 2);
        le(out, 0, 2);
        le(out, method, 2);
        le(out, 0, 4);
        le(out, crc, 4);
        le(out, size, 4);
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
