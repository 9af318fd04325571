import com.vylo.io.BinaryInputStream;
import com.vylo.io.BinaryOutputStream;
import com.vylo.io.NativeFile;
import java.io.IOException;
import java.util.Vector;

// NativeFile's path operations and reads over the files of FileNatives.home:
// kinds, listings, names, access, renames, deletes, sizes, attributes, and
// paths that try to leave the file root (canary.txt lies beside the root).
public class FileNatives implements Runnable {
    static void show(String label, Object value) {
        System.out.println(label + ": " + value);
    }

    static String failure(IOException e, String path) {
        String message = e.getMessage();
        return "IOException " + (message == null ? "without message" : message.equals(path) ? "with the path" : message);
    }

    static String listing(String prefix, boolean filesOnly) {
        try {
            Vector entries = NativeFile.listEntries(prefix, filesOnly);
            String[] names = new String[entries.size()];
            entries.copyInto(names);
            for (int i = 1; i < names.length; i++) {
                for (int j = i; j > 0 && names[j].compareTo(names[j - 1]) < 0; j--) {
                    String t = names[j];
                    names[j] = names[j - 1];
                    names[j - 1] = t;
                }
            }
            StringBuffer out = new StringBuffer("[");
            for (int i = 0; i < names.length; i++) {
                out.append(i == 0 ? "" : ", ").append(names[i]);
            }
            return out.append("]").toString();
        } catch (IOException e) {
            return failure(e, prefix);
        }
    }

    static void write(String path, String text) throws IOException {
        BinaryOutputStream out = NativeFile.openOutputStream(path, 2);
        byte[] bytes = text.getBytes();
        out.write(bytes, 0, bytes.length);
        out.close();
    }

    static String read(String path) throws IOException {
        BinaryInputStream in = NativeFile.openInputStream(path, 1);
        if (in == null) {
            return "null";
        }
        byte[] buffer = new byte[64];
        int n = in.read(buffer, 0, buffer.length);
        in.close();
        return n < 0 ? "" : new String(buffer, 0, n);
    }

    static String repeat(char c, int n) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < n; i++) {
            b.append(c);
        }
        return b.toString();
    }

    void kinds() {
        String[] paths = {"/Installed/s1_dir", "/Installed/s1_dir/", "/Installed/s1_suite.jar", "/Installed/none", "/"};
        for (int i = 0; i < paths.length; i++) {
            show("kind " + paths[i], NativeFile.kind(paths[i]) + ", exists " + NativeFile.exists(paths[i]));
        }
    }

    void listings() {
        show("list /Installed/s1_", listing("/Installed/s1_", true));
        show("entries /Installed/s1_", listing("/Installed/s1_", false));
        show("entries /Installed/", listing("/Installed/", false));
        show("list /Installed/s3_", listing("/Installed/s3_", true));
        String prefix = "/Installed/" + repeat('x', 247);
        show("list of " + prefix.length() + " characters", listing(prefix, true));
        show("list of " + (prefix.length() - 1) + " characters", listing(prefix.substring(1), true));
    }

    void names() {
        String[] names = {"a.txt", "a\\b", "*.jar", "C:x", "ab:"};
        for (int i = 0; i < names.length; i++) {
            show("legal " + names[i], NativeFile.isLegalName(names[i], 1) + " " + NativeFile.isLegalName(names[i], 3));
        }
        String[] paths = {"/Mini SD/VYlo/JAR/", "/Mini SD/VYlo/JAR/s1.jar", "/Mini SD/VYlo/x/../JAR/s.jar",
            "/Mini SD//VYlo/JAR/s.jar", "\\Mini SD\\VYlo\\JAR\\s.jar", "/Mini SD/VYlo/JARX/", "/Installed/s1_suite.jar",
            "/Security/policy.utf", "/Security/../Security//certs.dat", "/Windows/certs/DEVICE/r.cer",
            "/Windows/certs/SIM/WIM/trustedCertificates/r.cer", "/Windows/x/../certs//SIM/DF/trustedCertificates/",
            "/Windows/certs/SIM/", "/Windows/certs/DEVICEX/r.cer"};
        for (int i = 0; i < paths.length; i++) {
            show("access " + paths[i], new Integer(NativeFile.accessOf(paths[i])));
        }
    }

    void renames() throws IOException {
        write("/r1.txt", "first");
        write("/r2.txt", "second");
        try {
            NativeFile.rename("/r1.txt", "/r2.txt");
            show("rename onto a file", "done");
        } catch (IOException e) {
            show("rename onto a file", failure(e, "/r1.txt"));
        }
        show("both kept", read("/r1.txt") + " " + read("/r2.txt"));
        NativeFile.mkdir("/moved");
        NativeFile.rename("/r1.txt", "/moved/r1.txt");
        show("moved", NativeFile.kind("/r1.txt") + " " + read("/moved/r1.txt"));
        write("/r2.tmp", "replacement");
        NativeFile.renameReplacing("/r2.tmp", "/r2.txt");
        show("replaced", read("/r2.txt") + ", tmp kind " + NativeFile.kind("/r2.tmp"));
        try {
            NativeFile.mkdir("/moved");
        } catch (IOException e) {
            show("mkdir of an existing directory", failure(e, "/moved"));
        }
        try {
            NativeFile.delete("/moved");
        } catch (IOException e) {
            show("delete of a full directory", failure(e, "/moved"));
        }
        NativeFile.delete("/moved/r1.txt");
        NativeFile.delete("/moved");
        show("deleted", NativeFile.kind("/moved/r1.txt") + " " + NativeFile.kind("/moved"));
        try {
            NativeFile.delete("/moved");
        } catch (IOException e) {
            show("delete of a missing path", failure(e, "/moved"));
        }
    }

    void sizes() throws IOException {
        show("totalSize", new Long(NativeFile.totalSize("/Sized/a.bin")));
        show("freeSpace", new Long(NativeFile.freeSpace("/Sized/a.bin")));
        show("usedSize", new Long(NativeFile.usedSize("/Sized/a.bin")));
        show("directorySize", NativeFile.directorySize("/Sized/", true) + " " + NativeFile.directorySize("/Sized", false)
            + " " + NativeFile.directorySize("/none/", true));
        show("fileSize", new Integer(NativeFile.fileSize("/Sized/sub/b.bin")));
        try {
            NativeFile.fileSize("/Sized/sub");
        } catch (IOException e) {
            show("fileSize of a directory", failure(e, "/Sized/sub"));
        }
        show("lastModified after 2020", String.valueOf(NativeFile.lastModified("/Sized/a.bin") > 1577836800000L));
        show("lastModified of a missing file", new Long(NativeFile.lastModified("/none")));
    }

    void attributes() throws IOException {
        String path = "/Sized/a.bin";
        show("canRead, canWrite, isHidden", NativeFile.canRead(path) + " " + NativeFile.canWrite(path) + " "
            + NativeFile.isHidden(path));
        show("of a missing file", NativeFile.canRead("/none") + " " + NativeFile.canWrite("/none") + " "
            + NativeFile.isHidden("/none"));
        show("set", NativeFile.setWritable(path, false) + " " + NativeFile.setHidden(path, true) + " "
            + NativeFile.setReadable(path, false) + " " + NativeFile.setHidden("/none", true));
        show("canRead, canWrite, isHidden", NativeFile.canRead(path) + " " + NativeFile.canWrite(path) + " "
            + NativeFile.isHidden(path));
        try {
            NativeFile.openOutputStream(path, 2);
            show("writing a read-only file", "opened");
        } catch (IOException e) {
            show("writing a read-only file", failure(e, path));
        }
        show("reading it", String.valueOf(read(path).length()));
        NativeFile.setWritable(path, true);
        NativeFile.setHidden(path, false);
        show("canWrite, isHidden", NativeFile.canWrite(path) + " " + NativeFile.isHidden(path));
    }

    void reads() throws IOException {
        write("/t.bin", "0123456789");
        NativeFile file = NativeFile.open("/t.bin", 3);
        byte[] buffer = new byte[8];
        show("zero-length read", new Integer(file.read(buffer, 0, 0)));
        show("read at 6", file.readLocked(6, buffer, 0, 8) + " " + new String(buffer, 0, 4));
        show("read at the end", new Integer(file.read(buffer, 0, 8)));
        try {
            file.read(buffer, 4, 5);
        } catch (ArrayIndexOutOfBoundsException e) {
            show("read past the buffer", "ArrayIndexOutOfBoundsException " + e.getMessage());
        }
        file.truncate(12);
        show("truncate above the length", String.valueOf(file.length()));
        file.truncate(4);
        show("truncate to 4", file.length() + " " + NativeFile.fileSize("/t.bin"));
        show("read at 2", file.readLocked(2, buffer, 0, 8) + " " + new String(buffer, 0, 2));
        file.close();
        NativeFile reader = NativeFile.open("/t.bin", 1);
        try {
            reader.truncate(2);
        } catch (IOException e) {
            show("truncate read-only", failure(e, "/t.bin"));
        }
        try {
            reader.getOutputStream();
        } catch (IOException e) {
            show("output stream of a read-only file", failure(e, "/t.bin"));
        }
        reader.getInputStream();
        try {
            reader.getInputStream();
        } catch (IOException e) {
            show("second input stream", failure(e, "/t.bin"));
        }
        reader.close();
        NativeFile dropped = NativeFile.open("/t.bin", 1);
        dropped.finalize();
        try {
            dropped.read(buffer, 0, 1);
        } catch (IOException e) {
            show("read after the cleanup closed the handle", failure(e, "/t.bin"));
        }
        show("missing file's stream", String.valueOf(NativeFile.openInputStream("/none", 1)));
        show("directory's stream", String.valueOf(NativeFile.openInputStream("/Sized", 1)));
    }

    void hostilePaths() {
        String[] paths = {"/../canary.txt", "../canary.txt", "/Installed/../../canary.txt", "\\..\\canary.txt",
            "/Installed\\..\\..\\canary.txt", "/canary.txt\u0000", "/" + repeat('a', 299)};
        for (int i = 0; i < paths.length; i++) {
            String path = paths[i];
            String shown = path.length() > 40 ? path.length() + " characters" : path.replace('\u0000', '0');
            StringBuffer out = new StringBuffer();
            out.append("kind ").append(NativeFile.kind(path));
            try {
                out.append(", stream ").append(NativeFile.openInputStream(path, 1));
                NativeFile.open(path, 3);
                out.append(", opened");
            } catch (IOException e) {
                out.append(", open: ").append(failure(e, path));
            }
            try {
                NativeFile.delete(path);
                out.append(", deleted");
            } catch (IOException e) {
                out.append(", delete: ").append(failure(e, path));
            }
            show(shown, out);
        }
    }

    public void run() {
        try {
            kinds();
            listings();
            names();
            renames();
            sizes();
            attributes();
            reads();
            hostilePaths();
        } catch (IOException e) {
            System.out.println("unexpected IOException " + e.getMessage());
        }
    }
}
