package com.vylo.ams;

import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Vector;

import com.vylo.io.NativeFile;
import com.vylo.util.I18nText;

// The catalogue of folders, suites, MIDlets and commands the manager shows:
// one tree held for the whole run and kept in selector.utf, which a save
// writes as selector.wrt, flushes to disk and puts in place with one
// rename. A file that fails to load is copied aside (selector.bad, never
// overwritten) and the entries read before the damage stay; the registry
// is then partial, and whatever sweeps files no entry owns must not run.
public final class SuiteRegistry {
    public static final String FILE_NAME = "selector.utf";
    public static final String TEMP_NAME = "selector.wrt";
    public static final String DAMAGED_NAME = "selector.bad";
    // The points a save passes, for its watcher.
    public static final int SAVE_HALF_WRITTEN = 1;
    public static final int SAVE_WRITTEN = 2;
    public static final int SAVE_RENAMED = 3;
    // Kind names by kind number.
    public static final String[] KINDS = {"midlet", "suite", "folder", "gcd", "command"};
    // The most encoded bytes writeUTF takes.
    static final int TEXT_LIMIT = 65535;

    public static final Object lock = new Object();
    public static SuiteEntry root;
    public static int nextRoot;
    public static boolean tckRunnerEnabled;
    public static RegistrySaveWatcher saveWatcher;
    private static boolean partial;
    // False while a damaged file could not be copied aside: saving would overwrite it.
    private static boolean damageKept = true;
    // Saves that reached the disk: a caller whose call failed after a save
    // knows the file holds its change.
    static int savesDone;

    private SuiteRegistry() {
    }

    // ---------------------------------------------------------------- queries

    // The entry after e in a depth-first walk of top's subtree, its
    // children passed over with skipBelow; null at the end.
    static SuiteEntry walk(SuiteEntry e, SuiteEntry top, boolean skipBelow) {
        if (!skipBelow && e.firstChild != null) {
            return e.firstChild;
        }
        while (e != top) {
            if (e.next != null) {
                return e.next;
            }
            e = e.parent;
        }
        return null;
    }

    private static Vector collect(SuiteEntry top, int kind, boolean withHidden) {
        Vector result = new Vector(10);
        SuiteEntry e = walk(top, top, false);
        while (e != null) {
            if (e.hidden && !withHidden) {
                e = walk(e, top, true);
                continue;
            }
            if (e.kind == kind) {
                result.addElement(e);
            }
            e = walk(e, top, false);
        }
        return result;
    }

    public static Vector listSuites(SuiteEntry under) {
        return collect(under == null ? root : under, SuiteEntry.SUITE, false);
    }

    public static Vector listAllSuites() {
        return collect(root, SuiteEntry.SUITE, true);
    }

    public static Vector listFolders(SuiteEntry under) {
        SuiteEntry top = under == null ? root : under;
        Vector below = collect(top, SuiteEntry.FOLDER, false);
        if (top.parent == null) {
            below.insertElementAt(top, 0);
        }
        return below;
    }

    public static Vector listAllFolders() {
        Vector folders = collect(root, SuiteEntry.FOLDER, true);
        folders.insertElementAt(root, 0);
        return folders;
    }

    public static SuiteEntry findFolderByNameId(int id) {
        Vector folders = listAllFolders();
        for (int i = 0; i < folders.size(); i++) {
            SuiteEntry f = (SuiteEntry) folders.elementAt(i);
            if (f.nameId == id) {
                return f;
            }
        }
        return null;
    }

    public static SuiteEntry findFolderByName(String name) {
        Vector folders = listAllFolders();
        for (int i = 0; i < folders.size(); i++) {
            SuiteEntry f = (SuiteEntry) folders.elementAt(i);
            if (name.equals(f.name)) {
                return f;
            }
        }
        return null;
    }

    public static SuiteEntry childByName(SuiteEntry parent, String name) {
        for (SuiteEntry e = parent.firstChild; e != null; e = e.next) {
            if (name == null || name.equals(e.name)) {
                return e;
            }
        }
        return null;
    }

    // Counting from 1; n of 1 or less gives the first child.
    public static SuiteEntry childAt(SuiteEntry parent, int n) {
        SuiteEntry e = parent.firstChild;
        for (int i = 1; i < n && e != null; i++) {
            e = e.next;
        }
        return e;
    }

    public static SuiteEntry childByClass(SuiteEntry parent, String className) {
        for (SuiteEntry e = parent.firstChild; e != null; e = e.next) {
            if (className.equals(e.className)) {
                return e;
            }
        }
        return null;
    }

    // Searches folders depth first; a new suite goes at the end of folder itself.
    public static SuiteEntry findSuite(SuiteEntry folder, String storageName, boolean create) {
        SuiteEntry e = walk(folder, folder, false);
        while (e != null) {
            if (e.kind == SuiteEntry.FOLDER) {
                e = walk(e, folder, false);
                continue;
            }
            if (storageName.equals(e.storageName)) {
                return e;
            }
            e = walk(e, folder, true);
        }
        if (!create) {
            return null;
        }
        SuiteEntry suite = new SuiteEntry();
        suite.kind = SuiteEntry.SUITE;
        suite.storageName = storageName;
        appendChild(suite, folder);
        return suite;
    }

    public static SuiteEntry findOrCreateSuite(String storageName, boolean create) {
        return findSuite(root, storageName, create);
    }

    public static SuiteEntry find(String storageName) {
        return findSuite(root, storageName, false);
    }

    public static SuiteEntry findByVendorName(String name, String vendor) {
        Vector suites = listAllSuites();
        for (int i = 0; i < suites.size(); i++) {
            SuiteEntry s = (SuiteEntry) suites.elementAt(i);
            if (name.equals(s.realName) && vendor.equals(s.vendor)) {
                return s;
            }
        }
        return null;
    }

    // ---------------------------------------------------------------- storage names

    public static String storageName(int n) {
        return "s" + n + "_";
    }

    public static int storageNumber(String storageName) {
        if (storageName.length() < 2) {
            throw new NumberFormatException(storageName);
        }
        return Integer.parseInt(storageName.substring(1, storageName.length() - 1));
    }

    // "s" + 1 to 9 decimal digits + "_": nothing else may become a path prefix.
    public static boolean isStorageName(String s) {
        int n = s == null ? 0 : s.length();
        if (n < 3 || n > 11 || s.charAt(0) != 's' || s.charAt(n - 1) != '_') {
            return false;
        }
        for (int i = 1; i < n - 1; i++) {
            char c = s.charAt(i);
            if (c < '0' || c > '9') {
                return false;
            }
        }
        return true;
    }

    // A name a user gives an entry: something besides blanks, and no
    // control character, which would end its record in the file.
    public static boolean isAcceptableName(String name) {
        if (name == null || name.trim().length() == 0) {
            return false;
        }
        for (int i = 0; i < name.length(); i++) {
            char c = name.charAt(i);
            if (c < ' ' || c == 0x7F) {
                return false;
            }
        }
        return true;
    }

    // The next number no entry uses and no file of the base directory
    // begins with: files of an install that ended before its save, or of a
    // file that lost its "nextroot", are never handed to a new suite.
    public static String newStorageName() throws IOException {
        int n = nextRoot < 0 ? 0 : nextRoot;
        Vector suites = listAllSuites();
        while (inUse(n, suites)) {
            n++;
        }
        nextRoot = n + 1;
        return storageName(n);
    }

    private static boolean inUse(int n, Vector suites) throws IOException {
        String name = storageName(n);
        for (int i = 0; i < suites.size(); i++) {
            if (name.equals(((SuiteEntry) suites.elementAt(i)).storageName)) {
                return true;
            }
        }
        String base = AmsStorage.path("");
        if (NativeFile.kind(base) == -1) {
            return false;
        }
        return NativeFile.listEntries(base + name, false).size() > 0;
    }

    // ---------------------------------------------------------------- tree changes

    public static void unlink(SuiteEntry e) {
        synchronized (lock) {
            SuiteEntry parent = e.parent;
            if (parent != null && parent.firstChild == e) {
                parent.firstChild = e.next;
            } else if (e.previous != null) {
                e.previous.next = e.next;
            }
            if (e.next != null) {
                e.next.previous = e.previous;
            }
            if (parent != null) {
                parent.childCount--;
            }
        }
    }

    public static void appendChild(SuiteEntry e, SuiteEntry parent) {
        synchronized (lock) {
            SuiteEntry last = parent.firstChild;
            while (last != null && last.next != null) {
                last = last.next;
            }
            e.parent = parent;
            e.next = null;
            e.previous = last;
            if (last == null) {
                parent.firstChild = e;
            } else {
                last.next = e;
            }
            parent.childCount++;
        }
    }

    // Links e into parent right after `after`, or first when that is null:
    // where the manager puts a new folder, and where an undone change puts
    // an entry back.
    public static void insertAfter(SuiteEntry e, SuiteEntry parent, SuiteEntry after) {
        synchronized (lock) {
            SuiteEntry next = after == null ? parent.firstChild : after.next;
            e.parent = parent;
            e.previous = after;
            e.next = next;
            if (after == null) {
                parent.firstChild = e;
            } else {
                after.next = e;
            }
            if (next != null) {
                next.previous = e;
            }
            parent.childCount++;
        }
    }

    // ---------------------------------------------------------------- loading

    public static SuiteEntry newRoot() {
        SuiteEntry r = new SuiteEntry();
        r.kind = SuiteEntry.FOLDER;
        r.removable = false;
        r.modifiable = true;
        r.name = I18nText.text(260);
        return r;
    }

    // False when the file was damaged: the tree holds what was read before.
    public static boolean init() {
        root = newRoot();
        tckRunnerEnabled = false;
        return load(new SelectorStream(root));
    }

    // True when the last load could not read the whole file.
    public static boolean isPartial() {
        return partial;
    }

    public static boolean load(SelectorStream s) {
        partial = false;
        damageKept = true;
        String utf = AmsStorage.path(FILE_NAME);
        String wrt = AmsStorage.path(TEMP_NAME);
        try {
            recover(utf, wrt);
        } catch (IOException e) {
            // The files stay as they are, and so they must stay.
            partial = true;
            damageKept = false;
            System.out.println("Suite registry " + wrt + " not recovered (" + e + "): saving is off");
            return false;
        }
        if (!AmsStorage.exists(utf)) {
            nextRoot = 0;
            return true;
        }
        try {
            read(AmsStorage.openInput(utf), false, s);
            return true;
        } catch (IOException e) {
            keepDamaged(utf, e);
        } catch (RuntimeException e) {
            keepDamaged(utf, e);
        }
        return false;
    }

    // A save ended before its rename: a whole selector.wrt alone is the
    // new file; beside selector.utf, or cut short, it is dropped.
    private static void recover(String utf, String wrt) throws IOException {
        if (!AmsStorage.exists(wrt)) {
            return;
        }
        if (!AmsStorage.exists(utf) && isWhole(wrt)) {
            AmsStorage.rename(wrt, utf);
        } else {
            AmsStorage.delete(wrt);
        }
    }

    // The length word and that many bytes of modified UTF-8, nothing after.
    private static boolean isWhole(String path) {
        InputStream in = null;
        try {
            in = AmsStorage.openInput(path);
            new DataInputStream(in).readUTF();
            return in.read() < 0;
        } catch (IOException e) {
            return false;
        } finally {
            AmsStorage.closeQuietly(in);
        }
    }

    public static void read(InputStream in, boolean keepCounter) throws IOException {
        read(in, keepCounter, new SelectorStream(root));
    }

    private static void read(InputStream in, boolean keepCounter, SelectorStream s) throws IOException {
        s.read(in, keepCounter);
    }

    private static void keepDamaged(String utf, Throwable error) {
        partial = true;
        String bad = AmsStorage.uniqueName(AmsStorage.path(DAMAGED_NAME));
        try {
            AmsStorage.copyFile(utf, bad, null);
            System.out.println("Suite registry " + utf + " damaged (" + error + "), kept as " + bad);
        } catch (IOException e) {
            damageKept = false;
            System.out.println("Suite registry " + utf + " damaged (" + error + "), not kept (" + e
                    + "): saving is off");
        }
    }

    // ---------------------------------------------------------------- saving

    // Writes the tree of anyEntry. On any failure selector.utf stays as it
    // was and the caller gets the IOException; the tree in memory keeps the change.
    public static void save(SuiteEntry anyEntry) throws IOException {
        synchronized (lock) {
            SuiteEntry top = SuiteEntry.root(anyEntry);
            byte[] bytes = encode(text(top));
            synchronized (TaskManager.lock) {
                writeFile(AmsStorage.suitePrefix(top), bytes);
            }
            savesDone++;
        }
    }

    public static String text(SuiteEntry top) {
        StringBuffer out = new StringBuffer(128);
        out.append("nextroot=").append(nextRoot).append('\n');
        if (tckRunnerEnabled) {
            out.append("enabletckrunner=Y\n");
        }
        SuiteEntry e = top.firstChild;
        while (e != null) {
            writeEntry(out, e);
            if ((e.kind == SuiteEntry.FOLDER || e.kind == SuiteEntry.SUITE) && e.firstChild != null) {
                e = e.firstChild;
                continue;
            }
            if (e.kind == SuiteEntry.FOLDER) {
                out.append("endfolder=\n");
            }
            while (e != top && e.next == null) {
                e = e.parent;
                if (e != top && e.kind == SuiteEntry.FOLDER) {
                    out.append("endfolder=\n");
                }
            }
            e = e == top ? null : e.next;
        }
        return out.toString();
    }

    public static void writeEntry(StringBuffer out, SuiteEntry e) {
        out.append(KINDS[e.kind]).append('=');
        escape(out, e.name);
        if (e.iconName != null) {
            attribute(out, "icon", e.iconName);
        }
        if (e.nameId != 0) {
            attribute(out, "i18n-name", String.valueOf(e.nameId));
        }
        if (e.hidden) {
            attribute(out, "hidden", "Y");
        }
        if (e.linkedIn) {
            attribute(out, "linked-in", "Y");
        }
        if (e.kind == SuiteEntry.FOLDER) {
            flag(out, "modifiable", e.modifiable);
            flag(out, "removable", e.removable);
            flag(out, "modifiableContent", e.modifiableContent);
        } else if (e.kind == SuiteEntry.SUITE) {
            if (e.realName != null && !e.realName.equals(e.name)) {
                attribute(out, "real-name", e.realName);
            }
            attribute(out, "vendor", e.vendor);
            attribute(out, "root", e.storageName);
            attribute(out, "num", String.valueOf(e.childCount));
            flag(out, "preinstalled", e.preinstalled);
            optional(out, "domain", e.domain);
            flag(out, "removable", e.removable);
            optional(out, "rootKeyHash", e.rootKeyHash);
            optional(out, "rootCertHash", e.rootCertHash);
            optional(out, "signingInfo", e.signingInfo);
            optional(out, "permissions", e.permissions);
            optional(out, "fg_permissions", e.groupPermissions);
            attribute(out, "install_time", String.valueOf(e.installTime));
            optional(out, "suiteId", e.suiteId);
            optional(out, "version", e.version);
        } else if (e.kind == SuiteEntry.MIDLET || e.kind == SuiteEntry.GCD) {
            optional(out, "class", e.className);
        }
        out.append('\n');
    }

    private static void attribute(StringBuffer out, String key, String value) {
        out.append(", \\\n\t").append(key).append('=');
        escape(out, value);
    }

    private static void optional(StringBuffer out, String key, String value) {
        if (value != null) {
            attribute(out, key, value);
        }
    }

    private static void flag(StringBuffer out, String key, boolean value) {
        attribute(out, key, value ? "Y" : "N");
    }

    // A backslash before "\" and ","; a control character would end the
    // record, so it is written as a blank.
    private static void escape(StringBuffer out, String value) {
        if (value == null) {
            return;
        }
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if (c == '\\' || c == ',') {
                out.append('\\').append(c);
            } else if (c < ' ' || c == 0x7F) {
                out.append(' ');
            } else {
                out.append(c);
            }
        }
    }

    // The text as writeUTF writes it, refused before any file is touched
    // when it does not fit.
    static byte[] encode(String text) throws IOException {
        int length = 0;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            length += c >= 1 && c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
        if (length > TEXT_LIMIT) {
            throw new IOException("suite registry of " + length + " encoded bytes, over " + TEXT_LIMIT);
        }
        ByteArrayOutputStream bytes = new ByteArrayOutputStream(length + 2);
        new DataOutputStream(bytes).writeUTF(text);
        return bytes.toByteArray();
    }

    private static void writeFile(String base, byte[] bytes) throws IOException {
        String utf = base + FILE_NAME;
        String wrt = base + TEMP_NAME;
        if (!damageKept) {
            throw new IOException(utf + " is damaged and not kept elsewhere: not overwritten");
        }
        if (base.length() > 1 && NativeFile.kind(base) == -1) {
            NativeFile.mkdir(base.substring(0, base.length() - 1));
        }
        OutputStream out = null;
        boolean renamed = false;
        try {
            out = AmsStorage.openOutput(wrt);
            int half = bytes.length / 2;
            out.write(bytes, 0, half);
            reached(SAVE_HALF_WRITTEN);
            out.write(bytes, half, bytes.length - half);
            // On the disk before it can replace the old file.
            out.flush();
            out.close();
            out = null;
            reached(SAVE_WRITTEN);
            AmsStorage.rename(wrt, utf);
            renamed = true;
            reached(SAVE_RENAMED);
        } finally {
            AmsStorage.closeQuietly(out);
            if (!renamed && AmsStorage.exists(wrt)) {
                try {
                    AmsStorage.delete(wrt);
                } catch (IOException e) {
                    // the next load drops it
                }
            }
        }
    }

    private static void reached(int point) {
        RegistrySaveWatcher w = saveWatcher;
        if (w != null) {
            w.reached(point);
        }
    }
}
