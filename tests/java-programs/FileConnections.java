import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Enumeration;
import java.util.Vector;

import javax.microedition.io.Connector;
import javax.microedition.io.file.FileConnection;
import javax.microedition.io.file.FileSystemListener;
import javax.microedition.io.file.FileSystemRegistry;

import com.vylo.ams.PermissionProbe;
import com.vylo.file.FileSystemRegistryImpl;
import com.vylo.io.FileInputStreamImpl;
import com.vylo.io.FileOutputStreamImpl;
import com.vylo.io.NativeFile;
import com.vylo.vm.NativeEventDispatcher;

// "file:" URLs over roots made for the test (FileConnections.home): root1
// holds files, directories, a file made hidden here and links (one to a
// file beside it; others to a canary's directory, to the base directory,
// to each other in a loop and out of the file root); root2 and r0 hold a
// probe naming their folder; root3 is a card that comes and goes.
public class FileConnections implements Runnable, FileSystemListener {
    // Rows of {URL, mode, operation}: each prints its result or the class
    // of its exception. The rows run in order, so later ones see earlier changes.
    static final String[][] EDGES = {
        {"file:///root1/dir", "r", "names"},
        {"file:///root1/dir/sub.txt/", "r", "names"},
        {"file:///root1/", "r", "names"},
        {"file:////", "r", "names"},
        {"file://LOCALHOST/root1/a.txt", "r", "names"},
        {"file://127.0.0.1/root1/a.txt", "r", "names"},
        {"file://localhost/", "r", "names"},
        {"file://otherhost/root1/", "r", "names"},
        {"root1/a.txt", "r", "names"},
        {"file:///ROOT1/a.txt", "r", "names"},
        {"file:///root1/a/../b", "r", "names"},
        {"file:///root1/a..b", "r", "exists"},
        {"file:///root1/a b", "r", "names"},
        {"file:///root1/%C3%A9t%C3%A9", "r", "names"},
        {"file:///root1/", "r", "list *.txt"},
        {"file:///root1/", "r", "list *.t*t"},
        {"file:///root1/", "r", "list b*txt"},
        {"file:///root1/", "r", "list"},
        {"file:///root1/", "r", "list * hidden"},
        {"file:///root1/h.txt", "r", "isHidden"},
        {"file:///root1/a.txt", "r", "fileSize"},
        {"file:///root1/dir/", "r", "fileSize"},
        {"file:///root1/a.txt", "r", "directorySize"},
        {"file:///root1/none/", "r", "directorySize"},
        {"file:///root1/d.txt/", "r", "directorySize"},
        {"file:///root1/a.txt", "r", "list"},
        {"file:///root1/inlink", "r", "read"},
        {"file:///root1/a.txt", "r", "twice"},
        {"file:///root1/a.txt", "w", "exists"},
        {"file:///root1/a.txt", "w", "read"},
        {"file:///root1/a.txt", "r", "closed exists"},
        {"file:///root1/a.txt", "r", "closed read"},
        {"file:///root1/a.txt", "r", "create"},
        {"file:///root1/a.txt", "rw", "create"},
        {"file:///root1/w.txt", "w", "create"},
        {"file:///root1/w.txt", "w", "delete"},
        {"file:///root1/w.txt", "r", "exists"},
        {"file:///root1/none/w.txt", "rw", "create"},
        {"file:///root1/new", "rw", "mkdir"},
        {"file:///root1/new/", "rw", "mkdir"},
        {"file:///root1/a.txt", "rw", "append 1000"},
        {"file:///root1/a.txt", "rw", "append 3"},
        {"file:///root1/a.txt", "rw", "truncate 1000"},
        {"file:///root1/a.txt", "rw", "truncate 4"},
        {"file:///root1/dir/", "rw", "truncate 0"},
        {"file:///root1/a.txt", "rw", "truncate -1"},
        {"file:///root1/b.txt.txt", "rw", "rename e.txt"},
        {"file:///root1/e.txt", "rw", "rename f.txt/"},
        {"file:///root1/e.txt", "rw", "rename c.txt.bak"},
        {"file:///root1/new/", "rw", "rename newer"},
        {"file:///root1/e.txt", "r", "rename g.txt"},
        {"file:///root1/", "r", "cd dir/"},
        {"file:///root1/dir/", "r", "cd .."},
        {"file:///root1/", "r", "cd h.txt"},
        {"file:///root1/", "r", "cd none/"},
        {"file:///root1/a.txt", "r", "cd dir/"},
        {"file:///root1/", "w", "cd dir/"},
        {"file:///root1/", "rw", "cd a.txt"},
    };

    // The same for names and paths that try to leave their root or reach
    // the runtime's own files.
    static final String[][] HOSTILE = {
        {"file:///root1/../canary/canary.txt", "r", "read"},
        {"file:///../root1/a.txt", "r", "read"},
        {"file:///root1/dir/..", "r", "names"},
        {"file:///root1/dir/../", "r", "names"},
        {"file:///root1/./a.txt", "r", "read"},
        {"file:///root1/dir/./", "r", "names"},
        {"file:///root1/dir/.", "r", "names"},
        {"file:///root1/%2e%2E/canary/canary.txt", "rw", "delete"},
        {"file:///root1/..%2fcanary%2fcanary.txt", "rw", "delete"},
        {"file:///root1%2F..%2Fcanary/canary.txt", "rw", "delete"},
        {"file:///root1/..\\canary\\canary.txt", "rw", "delete"},
        {"file:///root1\\..\\canary/canary.txt", "rw", "delete"},
        {"file:///root1/a%00b", "rw", "create"},
        {"file:///root1/a\u0000b", "rw", "create"},
        {"file:///root1/a%2", "r", "names"},
        {"file:///root1/LONG", "rw", "create"},
        {"file:///root1/a.txt", "rw", "rename ../x"},
        {"file:///root1/a.txt", "rw", "rename a%2F..%2Fb"},
        {"file:///root1/a.txt", "rw", "rename ..\\canary\\x"},
        {"file:///root1/a.txt", "rw", "rename LONG"},
        {"file:///root1/", "r", "cd .."},
        {"file:///root1/", "r", "cd ../"},
        {"file:///root1/", "r", "cd out/"},
        {"file:///root1/", "r", "list ../* hidden"},
        {"file:///root1/", "r", "list */ hidden"},
        {"file:///root1/out/canary.txt", "rw", "delete"},
        {"file:///root1/out/", "r", "list"},
        {"file:///root1/base/s1_suite.jar", "rw", "delete"},
        {"file:///root1/base/", "r", "list"},
        {"file:///root1/loopA/x", "rw", "create"},
        {"file:///root1/loopA", "r", "names"},
        {"file:///root1/far/far.txt", "r", "read"},
        {"file:////canary/canary.txt", "r", "read"},
        {"file:////base/s1_suite.jar", "r", "read"},
        {"file:////Windows/certs/DEVICE/x.cer", "w", "create"},
        {"file:////Windows/certs/DEVICE/root.cer", "rw", "delete"},
        {"file:////Windows/PendingInstall/x.jad", "w", "create"},
        {"file:////Windows/LocalInstall/x.jad", "w", "create"},
        {"file:////Windows/VPreinstall/x.jad", "w", "create"},
    };

    static final String LONG = repeat('x', 300);

    private final Vector events = new Vector();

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
        System.out.println("roots: " + roots());
        hide("file:///root1/h.txt");
        String before = protectedFiles();

        System.out.println("edge cases:");
        table(EDGES);
        System.out.println("hostile names:");
        table(HOSTILE);
        System.out.println("canary, base and certificates unchanged: " + before.equals(protectedFiles()));

        streams();
        deleteWithOpenStreams();
        rootChanges();
        race();
        questionsAfterChecks();
        FileSystemRegistryImpl.stop();
    }

    // A suite whose file reading is a question: a name the file layer
    // refuses is refused with its own exception, before anybody is asked;
    // only a name that would open reaches the question (which, with no run
    // to show it, ends in its own SecurityException).
    static void questionsAfterChecks() {
        System.out.println("the question comes after the name's checks:");
        String read = "javax.microedition.io.Connector.file.read";
        PermissionProbe.runWith("untrusted", new String[] {read}, new char[] {'D'});
        String[] urls = {"file:///root1/a.txt", "file:///root1/a/../b", "file:///nowhere/a.txt",
            "file://otherhost/root1/", "file:///root1/out"};
        for (int i = 0; i < urls.length; i++) {
            String result;
            try {
                Connector.open(urls[i], Connector.READ).close();
                result = "opened";
            } catch (Throwable t) {
                result = shortName(t) + (t.getMessage() == null ? "" : ": " + t.getMessage());
            }
            System.out.println("  " + urls[i] + ": " + result);
        }
        PermissionProbe.stop();
    }

    // ---------------------------------------------------------------- the tables

    static void table(String[][] rows) {
        for (int i = 0; i < rows.length; i++) {
            String url = replaceLong(rows[i][0]);
            String op = replaceLong(rows[i][2]);
            String result;
            FileConnection c = null;
            try {
                c = (FileConnection) Connector.open(url, modeOf(rows[i][1]));
                result = apply(c, op);
            } catch (Throwable t) {
                result = shortName(t);
            }
            close(c);
            System.out.println("  " + printable(rows[i][0]) + " " + rows[i][1] + " " + printable(rows[i][2]) + ": "
                    + result);
        }
    }

    static String apply(FileConnection c, String op) throws IOException {
        String arg = op.indexOf(' ') < 0 ? null : op.substring(op.indexOf(' ') + 1);
        if (op.equals("names")) {
            return c.getName() + " " + c.getPath() + " " + c.getURL();
        } else if (op.equals("exists")) {
            return "" + c.exists();
        } else if (op.equals("isHidden")) {
            return "" + c.isHidden();
        } else if (op.equals("fileSize")) {
            return "" + c.fileSize();
        } else if (op.equals("directorySize")) {
            return "" + c.directorySize(true);
        } else if (op.equals("list")) {
            return sorted(c.list());
        } else if (op.startsWith("list ")) {
            int blank = arg.indexOf(' ');
            return blank < 0 ? sorted(c.list(arg, false)) : sorted(c.list(arg.substring(0, blank), true));
        } else if (op.equals("read")) {
            return read(c.openInputStream());
        } else if (op.equals("twice")) {
            InputStream first = c.openInputStream();
            try {
                c.openInputStream();
                return "second stream opened";
            } finally {
                first.close();
            }
        } else if (op.startsWith("closed ")) {
            c.close();
            return apply(c, arg);
        } else if (op.equals("create")) {
            c.create();
            return "created";
        } else if (op.equals("delete")) {
            c.delete();
            return "deleted";
        } else if (op.equals("mkdir")) {
            c.mkdir();
            return apply(c, "names") + " " + c.isDirectory();
        } else if (op.startsWith("append ")) {
            OutputStream out = c.openOutputStream(Long.parseLong(arg));
            out.write('X');
            out.close();
            return read(c.openInputStream());
        } else if (op.startsWith("truncate ")) {
            c.truncate(Long.parseLong(arg));
            return read(c.openInputStream());
        } else if (op.startsWith("rename ")) {
            c.rename(arg);
            return apply(c, "names");
        } else if (op.startsWith("cd ")) {
            c.setFileConnection(arg);
            return apply(c, "names");
        }
        return "unknown operation";
    }

    // ---------------------------------------------------------------- streams

    // The stream cases through a connection to a 10-byte file.
    static void streams() throws IOException {
        System.out.println("streams:");
        write("file:///root1/s.txt", "0123456789");
        FileConnection c = open("file:///root1/s.txt", Connector.READ_WRITE);
        FileInputStreamImpl in = (FileInputStreamImpl) c.openInputStream();
        byte[] buffer = new byte[4];
        System.out.println("  reads of 4: " + in.read(buffer) + " " + in.read(buffer) + " " + in.read(buffer) + " "
                + in.read(buffer));
        in.seek(3);
        System.out.println("  skip(100) at 3: " + in.skip(100) + ", skip(-5): " + in.skip(-5));
        FileInputStreamImpl window = (FileInputStreamImpl) in.subStream(2, 4);
        System.out.println("  window (2, 6): " + (char) window.read() + (char) window.read() + (char) window.read()
                + (char) window.read() + " then " + window.read());
        System.out.println("  window seek(5): " + attempt(window, 5) + ", seek(4): " + attempt(window, 4) + " then "
                + window.read());
        window.close();
        in.close();
        System.out.println("  read after close: " + readAfterClose(in) + ", available " + in.available());
        FileOutputStreamImpl out = (FileOutputStreamImpl) c.openOutputStream();
        out.setLength(0);
        System.out.println("  setLength(0): " + c.fileSize());
        out.setLength(20);
        System.out.println("  setLength(20): " + c.fileSize());
        out.close();
        c.delete();
        c.close();
    }

    static String attempt(FileInputStreamImpl in, int offset) {
        try {
            in.seek(offset);
            return "done";
        } catch (IOException e) {
            return shortName(e);
        }
    }

    static String readAfterClose(InputStream in) {
        try {
            in.read();
            return "read";
        } catch (IOException e) {
            return shortName(e) + " " + e.getMessage();
        }
    }

    // The connection's own streams close first: nothing written later
    // lands in a file nobody can reach.
    static void deleteWithOpenStreams() throws IOException {
        write("file:///root1/d.txt/gone.txt", "abc");
        FileConnection c = open("file:///root1/d.txt/gone.txt", Connector.READ_WRITE);
        OutputStream out = c.openOutputStream();
        InputStream in = c.openInputStream();
        out.write('Z');
        c.delete();
        System.out.println("delete with open streams: exists " + c.exists() + ", write " + failure(out, null)
                + ", read " + failure(null, in) + ", still open " + c.isOpen());
        c.close();
    }

    static String failure(OutputStream out, InputStream in) {
        try {
            if (out != null) {
                out.write('Y');
                out.flush();
            } else {
                in.read();
            }
            return "worked";
        } catch (IOException e) {
            return shortName(e);
        }
    }

    // ---------------------------------------------------------------- roots

    public synchronized void rootChanged(int state, String rootName) {
        events.addElement(state + " " + rootName);
        notifyAll();
    }

    synchronized String awaitEvent() throws InterruptedException {
        long deadline = System.currentTimeMillis() + 20000;
        while (events.isEmpty() && System.currentTimeMillis() < deadline) {
            wait(100);
        }
        if (events.isEmpty()) {
            return "no event";
        }
        String event = (String) events.elementAt(0);
        events.removeElementAt(0);
        return event;
    }

    // A card folder put in and taken out; then events of the table itself.
    void rootChanges() throws Exception {
        System.out.println("roots:");
        System.out.println("  listener added: " + FileSystemRegistry.addFileSystemListener(this) + " "
                + FileSystemRegistry.addFileSystemListener(this));
        NativeFile.mkdir("root3/");
        System.out.println("  card put in: event " + awaitEvent() + ", roots " + roots());
        NativeFile.delete("root3/");
        System.out.println("  card taken out: event " + awaitEvent() + ", roots " + roots());
        FileSystemRegistryImpl registry = FileSystemRegistryImpl.getInstance();
        registry.rootChanged(0, new Object[] {"root1/", "root2/"});
        System.out.println("  known root added again: event " + awaitEvent() + ", root1/probe.txt reads "
                + read(open("file:///root1/probe.txt", Connector.READ).openInputStream()));
        registry.rootChanged(0, new Object[] {"root1/", "root1/"});
        awaitEvent();
        registry.rootChanged(1, new Object[] {"gone/", "gone/"});
        System.out.println("  unknown root removed: event " + awaitEvent() + ", roots " + roots());
        FileSystemListener failing = new FileSystemListener() {
            public void rootChanged(int state, String rootName) {
                throw new RuntimeException("listener failed");
            }
        };
        FileSystemRegistry.removeFileSystemListener(this);
        FileSystemRegistry.addFileSystemListener(failing);
        FileSystemRegistry.addFileSystemListener(this);
        registry.rootChanged(1, new Object[] {"gone/", "gone/"});
        System.out.println("  after a failing listener: event " + awaitEvent() + ", nothing more " + events.isEmpty());
        System.out.println("  listeners removed: " + FileSystemRegistry.removeFileSystemListener(this) + " "
                + FileSystemRegistry.removeFileSystemListener(this) + " "
                + FileSystemRegistry.removeFileSystemListener(failing));
        try {
            FileSystemRegistry.addFileSystemListener(null);
        } catch (NullPointerException e) {
            System.out.println("  null listener: " + shortName(e));
        }
    }

    // One thread takes root2 out and puts it back behind r0 while r0 comes
    // and goes; another opens root2's probe all the while. Every connection
    // that opens must read root2's own probe.
    static void race() throws Exception {
        final FileSystemRegistryImpl registry = FileSystemRegistryImpl.getInstance();
        final Object[] root2 = {"root2/", "root2/"};
        final Object[] r0 = {"r0/", "r0/"};
        final boolean[] done = new boolean[1];
        Thread changer = new Thread() {
            public void run() {
                try {
                    // Yields let the opener in between the changes.
                    for (int i = 0; i < 1000; i++) {
                        registry.rootChanged(1, root2);
                        registry.rootChanged(0, r0);
                        Thread.yield();
                        registry.rootChanged(0, root2);
                        Thread.yield();
                        registry.rootChanged(1, r0);
                        Thread.yield();
                    }
                } finally {
                    done[0] = true;
                }
            }
        };
        changer.start();
        String wrong = null;
        boolean opened = false;
        while (!done[0]) {
            try {
                String text = read(open("file:///root2/probe.txt", Connector.READ).openInputStream());
                opened = true;
                if (!text.equals("root2")) {
                    wrong = text;
                }
            } catch (SecurityException e) {
                // root2 was out of the table just then
            }
            Thread.yield();
        }
        changer.join();
        System.out.println("race: some opens worked " + opened + ", a probe of another root read "
                + (wrong != null ? wrong : "never") + ", roots " + roots());
    }

    // ---------------------------------------------------------------- helpers

    static String roots() {
        StringBuffer b = new StringBuffer();
        for (Enumeration e = FileSystemRegistry.listRoots(); e.hasMoreElements();) {
            b.append(b.length() == 0 ? "" : " ").append(e.nextElement());
        }
        return b.toString();
    }

    static void hide(String url) throws IOException {
        FileConnection c = open(url, Connector.READ_WRITE);
        c.setHidden(true);
        c.close();
    }

    static void write(String url, String text) throws IOException {
        FileConnection c = open(url, Connector.READ_WRITE);
        if (!c.exists()) {
            c.create();
        }
        OutputStream out = c.openOutputStream();
        out.write(text.getBytes());
        out.close();
        c.close();
    }

    static FileConnection open(String url, int mode) throws IOException {
        return (FileConnection) Connector.open(url, mode);
    }

    static String read(InputStream in) throws IOException {
        StringBuffer b = new StringBuffer();
        for (int c = in.read(); c >= 0; c = in.read()) {
            b.append((char) c);
        }
        in.close();
        return b.toString();
    }

    // Every file of the trees a hostile name aimed at, with its size and first bytes.
    static String protectedFiles() throws IOException {
        StringBuffer b = new StringBuffer();
        String[] trees = {"canary/", "base/", "Windows/certs/"};
        for (int i = 0; i < trees.length; i++) {
            describe(trees[i], b);
        }
        return b.toString();
    }

    static void describe(String directory, StringBuffer b) throws IOException {
        Vector entries = NativeFile.listEntries(directory, false);
        for (int i = 0; i < entries.size(); i++) {
            String entry = (String) entries.elementAt(i);
            b.append(entry);
            if (entry.endsWith("/")) {
                describe(entry, b);
            } else {
                b.append(' ').append(NativeFile.fileSize(entry)).append(';');
            }
        }
    }

    static String sorted(Enumeration e) {
        Vector v = new Vector();
        while (e.hasMoreElements()) {
            String s = (String) e.nextElement();
            int i = 0;
            while (i < v.size() && ((String) v.elementAt(i)).compareTo(s) < 0) {
                i++;
            }
            v.insertElementAt(s, i);
        }
        return v.toString();
    }

    static int modeOf(String mode) {
        return mode.equals("r") ? Connector.READ : mode.equals("w") ? Connector.WRITE : Connector.READ_WRITE;
    }

    static String replaceLong(String text) {
        int at = text.indexOf("LONG");
        return at < 0 ? text : text.substring(0, at) + LONG + text.substring(at + 4);
    }

    static String printable(String text) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            b.append(c == 0 ? "<NUL>" : String.valueOf(c));
        }
        return b.toString();
    }

    static String repeat(char c, int n) {
        StringBuffer b = new StringBuffer(n);
        for (int i = 0; i < n; i++) {
            b.append(c);
        }
        return b.toString();
    }

    static String shortName(Throwable t) {
        String name = t.getClass().getName();
        return name.substring(name.lastIndexOf('.') + 1);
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
