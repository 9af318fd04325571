package com.vylo.ams;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.Vector;

import com.vylo.rms.RecordStoreFile;

// Stores an installed suite's files and registry entries so that a failure
// or a crash at any point leaves either the old version or the new one
// whole. Before anything moves, a marker file names the suite, the new
// install time and which old files there were; an update's old files are
// kept aside under the suite's own prefix until the registry names the new
// version. At the next start, the marker tells whether to finish (the
// registry has the new install time) or to undo.
public final class InstallCommit {
    static final String MARK = "t.pm";
    static final String MARK_TEMP = "t.pw";
    // A suite's own files; aside, an old one is base + "o" + its ending.
    static final String[] FILES = {".jah", ".obj", "suite.jar", Suite.ATTRIBUTES_FILE};
    static final String ASIDE = "o";

    // Commit points: 1 marker written, 2 old files aside (or the new prefix
    // emptied), 3 new files in place, 4 attributes written, 5 registry
    // changed in memory and not yet saved, 6 registry saved, 7 tidied up.
    public static CommitWatcher watcher;

    private InstallCommit() {
    }

    private static void reached(int point) throws IOException {
        CommitWatcher w = watcher;
        if (w != null) {
            w.reached(point);
        }
    }

    static void commit(Installer installer, InstallRequest r) throws IOException {
        if (r.storageName == null) {
            r.storageName = SuiteRegistry.newStorageName();
        }
        String base = AmsStorage.path(r.storageName);
        String temp = AmsStorage.path(Installer.TEMP_NAME);
        JadProperties d = r.descriptor;
        String jadUrl = r.jadUrl != null ? r.jadUrl : r.url;
        if (jadUrl != null) {
            d.setProperty("MIDlet-Jad-URL", jadUrl);
        }
        Installer.signerAttributes(r);
        // Only a verified signature is stored: no suite counts as signed
        // because its manifest says so.
        JadProperties stored = r.signerInfo != null ? d : unsigned(d);
        synchronized (r) {
            if (r.cancelled) {
                installer.sendStatus(2, false);
                throw new InstallException(74);
            }
            if (r.listener != null) {
                r.listener.storeStarted();
            }
            r.committing = true;
        }
        boolean update = r.existingEntry != null;
        boolean deleteStores = update && !r.sameSource && r.listener != null && !r.listener.keepRecordStores();
        long time = System.currentTimeMillis();
        int oldFiles = 0;
        boolean registryTouched = false;
        try {
            for (int i = 0; update && i < FILES.length; i++) {
                if (AmsStorage.exists(base + FILES[i])) {
                    oldFiles |= 1 << i;
                }
            }
            writeMark(r.storageName, time, update, oldFiles, deleteStores);
            reached(1);
            if (update) {
                for (int i = 0; i < FILES.length; i++) {
                    if ((oldFiles & (1 << i)) != 0) {
                        AmsStorage.rename(base + FILES[i], base + ASIDE + FILES[i]);
                    }
                }
            } else {
                // Files of an earlier failed install must not become this suite's.
                AmsStorage.removeSuiteFiles(r.storageName);
            }
            reached(2);
            if (r.keepDownloadedArchive) {
                AmsStorage.rename(r.tempJarPath, base + "suite.jar");
                Installer.deleteQuietly(temp + ".obj");
            } else {
                AmsStorage.delete(r.tempJarPath);
                AmsStorage.rename(temp + ".jah", base + ".jah");
                AmsStorage.rename(temp + ".obj", base + ".obj");
            }
            reached(3);
            Suite.saveAttributes(stored, base);
            reserveDataSpace(d, base);
            reached(4);
            registryTouched = true;
            r.result = registerSuite(r, r.storageName, stored, time);
        } catch (Throwable t) {
            AmsUtil.platformRequest(8, 2);
            try {
                undo(r.storageName, update, oldFiles);
                if (registryTouched) {
                    SuiteRegistry.init();
                }
                AmsStorage.delete(AmsStorage.path(MARK));
            } catch (IOException ignored) {
                // the marker stays: the next start undoes the rest
            }
            rethrow(t);
        }
        reached(6);
        PushRegistryImpl.commitSuite(r.storageName, true);
        finish(r.storageName, deleteStores);
        reached(7);
        AmsStorage.delete(AmsStorage.path(MARK));
        r.step = 25;
        try {
            installer.sendStatus(0, true);
        } catch (RuntimeException ignored) {
            // the suite is installed all the same
        }
        AmsUtil.platformRequest(8, 1);
    }

    // "MIDlet-Data-Size": room kept for the suite's record stores.
    private static void reserveDataSpace(JadProperties d, String base) throws IOException {
        String size = d.getProperty("MIDlet-Data-Size");
        if (size == null) {
            return;
        }
        int bytes;
        try {
            bytes = Installer.parseDecimal(size);
        } catch (NumberFormatException e) {
            return;
        }
        if (bytes > 0) {
            RecordStoreFile.createReserved(base, bytes);
        }
    }

    private static void rethrow(Throwable t) throws IOException {
        if (t instanceof IOException) {
            throw (IOException) t;
        }
        if (t instanceof RuntimeException) {
            throw (RuntimeException) t;
        }
        if (t instanceof Error) {
            throw (Error) t;
        }
        throw new IOException(t.toString());
    }

    private static JadProperties unsigned(JadProperties d) {
        JadProperties copy = new JadProperties();
        for (int i = 0; i < d.size(); i++) {
            String key = d.getKeyAt(i);
            if (!key.equals(JadProperties.SIGNATURE) && !key.startsWith("MIDlet-Certificate-")) {
                copy.addProperty(key, d.getValueAt(i));
            }
        }
        return copy;
    }

    // The suite's entry with its MIDlets, the registry saved.
    static SuiteEntry registerSuite(InstallRequest r, String storageName, JadProperties a, long time)
            throws IOException {
        SuiteEntry suite;
        if (r.listener != null && r.targetFolder != null) {
            suite = SuiteRegistry.findSuite(r.targetFolder, storageName, true);
        } else {
            suite = SuiteRegistry.findOrCreateSuite(storageName, true);
        }
        boolean preinstalled = (r.flags & 0x10) != 0
                || (r.domain != null && !r.domain.startsWith("tckma") && a.getProperty("MIDlet-PreInstalled") != null);
        suite.preinstalled = preinstalled;
        suite.removable = !preinstalled;
        suite.hidden = r.hidden;
        suite.realName = r.suiteName != null ? r.suiteName : storageName;
        suite.name = suite.realName;
        suite.vendor = a.getProperty(JadProperties.VENDOR);
        suite.domain = r.domain;
        if (r.signerInfo != null) {
            suite.rootKeyHash = r.rootKeyHash;
            suite.rootCertHash = r.rootCertHash;
        }
        suite.signingInfo = r.signingInfo;
        suite.permissions = r.permissions;
        suite.installTime = time;
        suite.iconName = a.getProperty("MIDlet-Icon");
        suite.firstChild = null;
        suite.childCount = 0;
        for (int n = 1;; n++) {
            String[] fields = Suite.midletFields(a.getProperty("MIDlet-" + n));
            if (fields == null) {
                break;
            }
            SuiteEntry m = new SuiteEntry();
            m.kind = SuiteEntry.MIDLET;
            m.midletNumber = n;
            m.removable = suite.removable;
            m.preinstalled = suite.preinstalled;
            m.name = fields[0] == null ? "" : fields[0];
            if (fields[1] != null && fields[1].length() > 0) {
                m.iconName = fields[1];
            }
            m.className = fields[2];
            SuiteRegistry.appendChild(m, suite);
        }
        reached(5);
        SuiteRegistry.save(suite);
        return suite;
    }

    // ---------------------------------------------------------------- recovery

    private static void writeMark(String storageName, long time, boolean update, int oldFiles,
            boolean deleteStores) throws IOException {
        String temp = AmsStorage.path(MARK_TEMP);
        DataOutputStream out = AmsStorage.openDataOutput(temp);
        try {
            out.writeUTF(storageName);
            out.writeLong(time);
            out.writeBoolean(update);
            out.writeInt(oldFiles);
            out.writeBoolean(deleteStores);
            out.close();
            out = null;
        } finally {
            AmsStorage.closeQuietly(out);
        }
        AmsStorage.rename(temp, AmsStorage.path(MARK));
    }

    // After the registry names the new version: the old files and, when
    // the user chose so, the old record stores go.
    private static void finish(String storageName, boolean deleteStores) throws IOException {
        String base = AmsStorage.path(storageName);
        for (int i = 0; i < FILES.length; i++) {
            Installer.deleteQuietly(base + ASIDE + FILES[i]);
        }
        if (deleteStores) {
            RecordStoreFile.deleteAll(base);
        }
    }

    // Back to the old version: its files return, the new ones go. A new
    // suite leaves nothing under its prefix.
    private static void undo(String storageName, boolean update, int oldFiles) throws IOException {
        String base = AmsStorage.path(storageName);
        if (!update) {
            AmsStorage.removeSuiteFiles(storageName);
            return;
        }
        for (int i = 0; i < FILES.length; i++) {
            String aside = base + ASIDE + FILES[i];
            if (AmsStorage.exists(aside)) {
                AmsStorage.rename(aside, base + FILES[i]);
            } else if ((oldFiles & (1 << i)) == 0) {
                Installer.deleteQuietly(base + FILES[i]);
            }
        }
    }

    // At start, once the registry was read whole: an interrupted commit is
    // finished or undone, then every suite file no entry owns and every
    // temporary file of an installation goes.
    static void recover() throws IOException {
        String mark = AmsStorage.path(MARK);
        if (AmsStorage.exists(mark)) {
            String storageName = null;
            long time = 0;
            boolean update = false;
            int oldFiles = 0;
            boolean deleteStores = false;
            boolean readable = true;
            DataInputStream in = AmsStorage.openDataInput(mark);
            try {
                storageName = in.readUTF();
                time = in.readLong();
                update = in.readBoolean();
                oldFiles = in.readInt();
                deleteStores = in.readBoolean();
            } catch (IOException e) {
                readable = false;
            } finally {
                AmsStorage.closeQuietly(in);
            }
            if (readable && SuiteRegistry.isStorageName(storageName)) {
                SuiteEntry e = SuiteRegistry.find(storageName);
                if (e != null && e.installTime == time) {
                    finish(storageName, deleteStores);
                } else {
                    undo(storageName, update && e != null, oldFiles);
                }
            }
            AmsStorage.delete(mark);
        }
        sweep();
    }

    private static void sweep() throws IOException {
        String base = AmsStorage.path("");
        Vector files = AmsStorage.list(base);
        for (int i = 0; i < files.size(); i++) {
            String path = (String) files.elementAt(i);
            String name = AmsStorage.fileNameOf(path);
            if (name.startsWith(Installer.TEMP_NAME)) {
                Installer.deleteQuietly(path);
                continue;
            }
            String owner = storageNameOf(name);
            if (owner != null && SuiteRegistry.find(owner) == null) {
                Installer.deleteQuietly(path);
            }
        }
    }

    // "s" + digits + "_" at the start of a file name, or null.
    static String storageNameOf(String name) {
        if (name.length() < 3 || name.charAt(0) != 's') {
            return null;
        }
        int i = 1;
        while (i < name.length() && name.charAt(i) >= '0' && name.charAt(i) <= '9') {
            i++;
        }
        if (i == 1 || i >= name.length() || name.charAt(i) != '_') {
            return null;
        }
        String s = name.substring(0, i + 1);
        return SuiteRegistry.isStorageName(s) ? s : null;
    }
}
