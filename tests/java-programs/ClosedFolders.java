import java.io.IOException;
import java.io.OutputStream;
import java.util.Vector;

import javax.microedition.io.Connector;
import javax.microedition.io.file.FileConnection;

import com.vylo.file.FileSystemRegistryImpl;
import com.vylo.io.NativeFile;
import com.vylo.vm.NativeEventDispatcher;

// A MIDlet's file connections against the folders the runtime trusts (the
// suites and security files in "/Mini SD/VYlo/JAR/", the trusted-root
// folders, the install and preinstall folders). First the three ways a
// suite once took them over: a certificate folder built elsewhere and
// renamed into place, a descriptor folder renamed to the preinstall
// folder, the base folder moved away or renamed. Then every closed folder and every
// folder that holds one, each renamed, deleted, hidden and made read-only,
// and a folder from outside renamed onto it. Every attempt must fail with
// SecurityException and leave the whole tree as it was.
public class ClosedFolders implements Runnable {
    static final String[] CLOSED = {
        "Mini SD/VYlo/JAR/", "Windows/certs/SIM/WIM/trustedCertificates/", "Windows/certs/SIM/DF/trustedCertificates/",
        "Windows/certs/DEVICE/", "Windows/VPreinstall/", "Windows/PendingInstall/", "Windows/LocalInstall/",
    };
    static final String[] HOLDERS = {
        "Mini SD/", "Mini SD/VYlo/", "Windows/", "Windows/certs/", "Windows/certs/SIM/", "Windows/certs/SIM/WIM/",
        "Windows/certs/SIM/DF/",
    };

    public void run() {
        try {
            test();
        } catch (Throwable t) {
            System.out.println("unexpected " + t);
        }
        System.exit(0);
    }

    void test() throws Exception {
        NativeEventDispatcher.getInstance().ensureThread();
        FileSystemRegistryImpl.start(true, 1);
        attacks();
        makeTrustedFolders();
        String before = tree("/");
        System.out.println("closed folders:");
        for (int i = 0; i < CLOSED.length; i++) {
            attempts(CLOSED[i], true);
        }
        System.out.println("folders holding one:");
        for (int i = 0; i < HOLDERS.length; i++) {
            attempts(HOLDERS[i], false);
        }
        System.out.println("tree unchanged: " + before.equals(tree("/")));
        FileSystemRegistryImpl.stop();
    }

    // ---------------------------------------------------------------- the attacks

    void attacks() throws IOException {
        String before = tree("/");
        mkdirs("Windows/evil/SIM/WIM/trustedCertificates/");
        write("Windows/evil/SIM/WIM/trustedCertificates/evil.cer", "certificate");
        report("planted root certificate", "Windows/evil/", "rename certs");

        mkdirs("Windows/stage/");
        write("Windows/stage/Evil.jad", "MIDlet-Name: Evil");
        report("descriptor folder to the preinstall folder", "Windows/stage/", "rename VPreinstall");

        report("base folder moved away", "Mini SD/VYlo/", "rename Moved");
        report("base folder renamed", "Mini SD/VYlo/JAR/", "rename OLD");

        remove("Windows/evil/SIM/WIM/trustedCertificates/evil.cer");
        remove("Windows/evil/SIM/WIM/trustedCertificates/");
        remove("Windows/evil/SIM/WIM/");
        remove("Windows/evil/SIM/");
        remove("Windows/evil/");
        remove("Windows/stage/Evil.jad");
        remove("Windows/stage/");
        System.out.println("device as it was: " + before.equals(tree("/")));
    }

    static void report(String what, String url, String op) {
        System.out.println(what + ": " + attempt(url, op));
    }

    // ---------------------------------------------------------------- the table

    // A folder made inside a closed one is refused too; inside a folder that
    // only holds one it is allowed, and not tried here.
    static void attempts(String folder, boolean closed) throws IOException {
        String parent = parentOf(folder);
        String name = folder.substring(parent.length(), folder.length() - 1);
        String outside = parent + "outside/";
        mkdirs(outside);
        String[] ops = {"rename moved", "delete", "hide", "read-only", "mkdir"};
        StringBuffer line = new StringBuffer("  " + folder + ":");
        for (int i = 0; i < (closed ? ops.length : ops.length - 1); i++) {
            line.append(' ').append(ops[i]).append(' ').append(attempt(folder, ops[i]));
        }
        line.append("; onto it ").append(attempt(outside, "rename " + name));
        System.out.println(line.toString());
        remove(outside);
    }

    // The outcome of one operation on the folder of a "file:////" URL path.
    static String attempt(String urlPath, String op) {
        FileConnection c = null;
        try {
            c = (FileConnection) Connector.open("file:////" + urlPath, Connector.READ_WRITE);
            if (op.startsWith("rename ")) {
                c.rename(op.substring(7));
            } else if (op.equals("delete")) {
                c.delete();
            } else if (op.equals("hide")) {
                c.setHidden(true);
            } else if (op.equals("read-only")) {
                c.setWritable(false);
            } else if (op.equals("mkdir")) {
                c.close();
                String fresh = urlPath + "new/";
                c = (FileConnection) Connector.open("file:////" + fresh, Connector.READ_WRITE);
                c.mkdir();
            }
            return "done";
        } catch (Throwable t) {
            String name = t.getClass().getName();
            return name.substring(name.lastIndexOf('.') + 1);
        } finally {
            close(c);
        }
    }

    // ---------------------------------------------------------------- set-up

    // What the runtime itself may do: make the trusted folders.
    static void makeTrustedFolders() throws IOException {
        for (int i = 0; i < CLOSED.length; i++) {
            String[] parts = split(CLOSED[i]);
            String path = "/";
            for (int j = 0; j < parts.length; j++) {
                path += parts[j] + "/";
                if (NativeFile.kind(path) != 2) {
                    NativeFile.mkdir(path);
                }
            }
        }
        NativeFile.openOutputStream("/Windows/certs/DEVICE/root.cer", 2).close();
    }

    static void mkdirs(String urlPath) throws IOException {
        String[] parts = split(urlPath);
        String path = "";
        for (int i = 0; i < parts.length; i++) {
            path += parts[i] + "/";
            FileConnection c = (FileConnection) Connector.open("file:////" + path, Connector.READ_WRITE);
            if (!c.exists()) {
                c.mkdir();
            }
            c.close();
        }
    }

    static void write(String urlPath, String text) throws IOException {
        FileConnection c = (FileConnection) Connector.open("file:////" + urlPath, Connector.READ_WRITE);
        c.create();
        OutputStream out = c.openOutputStream();
        out.write(text.getBytes());
        out.close();
        c.close();
    }

    static void remove(String urlPath) throws IOException {
        FileConnection c = (FileConnection) Connector.open("file:////" + urlPath, Connector.READ_WRITE);
        c.delete();
        c.close();
    }

    // Every entry below a device path, with each file's size.
    static String tree(String directory) throws IOException {
        StringBuffer b = new StringBuffer();
        Vector entries = NativeFile.listEntries(directory, false);
        for (int i = 0; i < entries.size(); i++) {
            String entry = (String) entries.elementAt(i);
            b.append(entry);
            b.append(entry.endsWith("/") ? tree(entry) : " " + NativeFile.fileSize(entry) + ";");
        }
        return b.toString();
    }

    static String parentOf(String folder) {
        int slash = folder.lastIndexOf('/', folder.length() - 2);
        return slash < 0 ? "" : folder.substring(0, slash + 1);
    }

    static String[] split(String path) {
        Vector v = new Vector();
        int start = 0;
        for (int slash = path.indexOf('/'); slash >= 0; slash = path.indexOf('/', start)) {
            v.addElement(path.substring(start, slash));
            start = slash + 1;
        }
        String[] parts = new String[v.size()];
        v.copyInto(parts);
        return parts;
    }

    static void close(FileConnection c) {
        try {
            if (c != null) {
                c.close();
            }
        } catch (IOException e) {
            System.out.println("close failed: " + e);
        }
    }
}
