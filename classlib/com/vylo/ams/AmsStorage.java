package com.vylo.ams;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Vector;

import com.vylo.io.NativeFile;

// The one place where the application manager turns names into paths and
// touches files. Everything it keeps lies flat in the base directory
// ("File.basedir", read once and kept for the run); a suite owns every file
// there whose name begins with its storage name. The synchronized
// operations hold the class lock for their whole check-then-act.
public final class AmsStorage {
    private static String base;

    private AmsStorage() {
    }

    // ---------------------------------------------------------------- paths

    public static String baseDirectory() {
        return System.getProperty("File.basedir");
    }

    public static String path(String name) {
        String directory = base;
        if (directory == null) {
            directory = baseDirectory();
            base = directory;
        }
        return directory + name;
    }

    public static String suitePrefix(SuiteEntry e) {
        return path(e.storageName == null ? "" : e.storageName);
    }

    // Every install location keeps its files in the base directory.
    public static String locationPath(Object location, String name) {
        return path(name);
    }

    public static String pendingInstallDir() {
        String dir = System.getProperty("Ams.pending-install-dir");
        return dir == null ? "" : dir;
    }

    public static String parentOf(String path) {
        int slash = path.lastIndexOf('/');
        return slash < 0 ? "" : path.substring(0, slash);
    }

    public static String fileNameOf(String path) {
        return path.substring(path.lastIndexOf('/') + 1);
    }

    public static String stripExtension(String path) {
        int dot = path.lastIndexOf('.');
        return dot < 0 ? path : path.substring(0, dot);
    }

    public static String extensionOf(String path) {
        int dot = path.lastIndexOf('.');
        return dot < 0 ? "" : path.substring(dot);
    }

    // The path itself when free, else the first free "base(n).ext".
    public static String uniqueName(String path) {
        if (!exists(path)) {
            return path;
        }
        String stem = stripExtension(path);
        String extension = extensionOf(path);
        for (int n = 1;; n++) {
            String candidate = stem + "(" + n + ")" + extension;
            if (!exists(candidate)) {
                return candidate;
            }
        }
    }

    // ---------------------------------------------------------------- files

    public static synchronized boolean exists(String path) {
        return NativeFile.exists(path);
    }

    public static synchronized Vector list(String prefix) throws IOException {
        return NativeFile.list(prefix);
    }

    public static synchronized void delete(String path) throws IOException {
        NativeFile.delete(path);
    }

    // One rename that replaces the target, so a crash leaves either the old
    // file or the new one there, never neither.
    public static synchronized void rename(String from, String to) throws IOException {
        if (from.equals(to)) {
            return;
        }
        NativeFile.renameReplacing(from, to);
    }

    // A directory among the entries is emptied first, then deleted. The
    // listing marks only real directories with "/": a symbolic link is an
    // entry of its own and goes itself, whatever it points at.
    public static synchronized void removeAll(String prefix, boolean filesOnly) throws IOException {
        Vector entries = NativeFile.listEntries(prefix, filesOnly);
        for (int i = 0; i < entries.size(); i++) {
            Thread.yield();
            String entry = (String) entries.elementAt(i);
            if (entry.endsWith("/")) {
                removeAll(entry, false);
                NativeFile.delete(entry.substring(0, entry.length() - 1));
            } else {
                NativeFile.delete(entry);
            }
        }
    }

    // Removes an installed suite's files, record stores included. Only the
    // base directory + a well-formed storage name is accepted: anything
    // shorter would take other suites' files, or all of them, along.
    public static void removeSuiteFiles(String storageName) throws IOException {
        if (!SuiteRegistry.isStorageName(storageName)) {
            throw new IOException("not a storage name: \"" + storageName + "\"");
        }
        removeAll(path(storageName), false);
    }

    public static int tempJarFree(Object location) {
        try {
            long free = NativeFile.freeSpace(locationPath(location, "foo.jar"));
            return free > Integer.MAX_VALUE ? Integer.MAX_VALUE : (int) free;
        } catch (IOException e) {
            return 0;
        }
    }

    public static int freeSpace() {
        return tempJarFree(null);
    }

    public static int suiteSize(SuiteEntry suite) throws IOException {
        Vector files = list(suitePrefix(suite));
        int total = 0;
        for (int i = 0; i < files.size(); i++) {
            String file = (String) files.elementAt(i);
            // A link to a directory lists as a file and has no size of its own.
            if (NativeFile.kind(file) == 1) {
                total += NativeFile.fileSize(file);
            }
        }
        return total;
    }

    // ---------------------------------------------------------------- streams

    public static InputStream openInput(String path) throws IOException {
        InputStream in;
        try {
            in = NativeFile.openInputStream(path, 1);
        } catch (IllegalArgumentException e) {
            throw new IOException();
        }
        if (in == null) {
            throw new IOException();
        }
        return in;
    }

    public static OutputStream openOutput(String path) throws IOException {
        if (!NativeFile.isLegalName(path, 0)) {
            throw new IOException("illegal argument: " + path);
        }
        if (exists(path)) {
            delete(path);
        }
        return NativeFile.openOutputStream(path, 2);
    }

    public static DataInputStream openDataInput(String path) throws IOException {
        return new DataInputStream(openInput(path));
    }

    public static DataOutputStream openDataOutput(String path) throws IOException {
        return new DataOutputStream(openOutput(path));
    }

    public static InputStream openRelative(String name) throws IOException {
        String path = path(name);
        return exists(path) ? openInput(path) : null;
    }

    public static void copyStream(InputStream in, OutputStream out) throws IOException {
        byte[] buffer = new byte[512];
        for (;;) {
            Thread.yield();
            int n = in.read(buffer, 0, buffer.length);
            if (n < 0) {
                return;
            }
            out.write(buffer, 0, n);
        }
    }

    public static void copyFile(String from, String to, InstallListener listener) throws IOException {
        InputStream in = null;
        OutputStream out = null;
        try {
            in = openInput(from);
            out = openOutput(to);
            int size = NativeFile.fileSize(from);
            byte[] buffer = new byte[1024];
            int copied = 0;
            for (;;) {
                int n = in.read(buffer, 0, buffer.length);
                Thread.yield();
                if (n < 0) {
                    break;
                }
                out.write(buffer, 0, n);
                copied += n;
                if (listener != null) {
                    listener.downloadProgress(size == 0 ? 100 : (int) ((long) copied * 100 / size));
                }
            }
            // A close that fails to write out is a failed copy.
            out.close();
        } finally {
            closeQuietly(in);
            closeQuietly(out);
        }
    }

    public static void closeQuietly(OutputStream out) {
        if (out != null) {
            try {
                out.close();
            } catch (IOException e) {
                // nothing more can be done
            }
        }
    }

    public static void closeQuietly(InputStream in) {
        if (in != null) {
            try {
                in.close();
            } catch (IOException e) {
                // nothing more can be done
            }
        }
    }
}
