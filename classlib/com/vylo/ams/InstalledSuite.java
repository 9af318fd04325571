package com.vylo.ams;

import java.io.IOException;

import com.vylo.io.NativeFile;
import com.vylo.security.PermissionSet;
import com.vylo.vm.CompilerExit;
import com.vylo.vm.ResourceFinder;
import com.vylo.zip.JarLookup;
import com.vylo.zip.ZipArchive;

// A suite in the registry: its files under its storage name, its entry,
// and its archive while open.
public class InstalledSuite extends Suite {
    public SuiteEntry entry;
    public ZipArchive archive;

    public InstalledSuite(SuiteEntry suite, SuiteEntry midlet) throws IOException {
        setStorage(suite.storageName);
        storagePath = AmsStorage.suitePrefix(suite);
        entry = suite;
        if (midlet != null) {
            mainClass = midlet.className;
        }
        attributes = AmsStorage.exists(storagePath + ATTRIBUTES_FILE) ? loadAttributes(storagePath)
                : new JadProperties();
    }

    // The repacked archive, or the downloaded one when repacking failed.
    public String archivePath() {
        String repacked = storagePath + ".jah";
        return AmsStorage.exists(repacked) ? repacked : storagePath + "suite.jar";
    }

    // An archive whose directory cannot be read is an IOException saying
    // why: nothing of the suite can be used from it.
    public void openArchive() throws IOException {
        ZipArchive a = new ZipArchive();
        a.openOrFail(NativeFile.open(archivePath(), 1).getInputStream());
        archive = a;
    }

    public void closeArchive() {
        ZipArchive a = archive;
        archive = null;
        if (a != null) {
            try {
                a.close();
            } catch (IOException e) {
                // nothing more to do
            }
        }
    }

    public void release() {
        ResourceFinder.install(null);
        closeArchive();
    }

    // Opens the archive and makes the suite's classes runnable from its
    // saved code image, or, when that image cannot be used, compiles them
    // again (SuiteLoader.load). A damaged archive ends it with one line
    // saying so: nothing can be compiled from it or checked against it.
    public void loadImage() throws IOException, CompilerExit {
        try {
            openArchive();
        } catch (IOException e) {
            String path = archivePath();
            if (AmsStorage.exists(path)) {
                System.err.println("com.vylo.ams.Main: suite archive " + path + " damaged (" + e.getMessage() + ")");
            }
            throw e;
        }
        SuiteLoader.load(archive, storagePath + ".obj");
    }

    public byte[] getResourceBytes(String name) throws IOException {
        if (name.startsWith("/")) {
            name = name.substring(1);
        }
        ZipArchive a = archive;
        boolean own = a == null;
        if (own) {
            a = new ZipArchive();
            a.open(NativeFile.open(archivePath(), 1).getInputStream());
        }
        try {
            byte[] bytes = JarLookup.readEntryBytes(a, name, false);
            if (bytes == null) {
                throw new IOException("no resource " + name);
            }
            return bytes;
        } finally {
            if (own) {
                a.close();
            }
        }
    }

    // The entry's domain and stored answers; another domain given on the
    // command line starts without answers. A push launch granted for the
    // session carries its yes into the run it started.
    public PermissionSet getPermissionSet() {
        if (permissionSet == null) {
            String override = commandDomain();
            PermissionSet set = override == null || override.equals(entry.domain)
                    ? new PermissionSet(entry.domain, entry.permissions, entry.groupPermissions)
                    : new PermissionSet(override, null, null);
            CommandState state = Main.commandState;
            if (state != null && state.sessionPushGrant) {
                set.setGroupMode(PermissionSet.APP_AUTO_INVOCATION, PermissionSet.MODE_YES_SESSION, null);
            }
            permissionSet = set;
        }
        return permissionSet;
    }

    // Yes always and no reach the registry entry.
    public void setPermissionMode(int group, int mode) {
        getPermissionSet().setGroupMode(group, mode, entry);
    }

    public String getJadUrl() {
        return getAttribute("MIDlet-Jad-URL");
    }

    public boolean isSigned() {
        return getAttribute(JadProperties.SIGNATURE) != null;
    }

    public int storageSize() throws IOException {
        return AmsStorage.suiteSize(entry);
    }
}
