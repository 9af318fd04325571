package com.vylo.security;

import com.vylo.io.BinaryInputStream;
import com.vylo.io.IOUtil;
import com.vylo.io.NativeFile;
import java.io.IOException;
import java.util.Vector;

// The security files and the trusted-root sources: three certificate
// directories under "File.rootdir" (one DER certificate per ".cer" file)
// and then the platform's root store, read afresh for each root store build.
public final class TrustedCertificates {
    static final String NO_SECURITY_ROOT = "no Ams.securityroot and no File.basedir found";

    private static String securityRoot;
    private static RootEntry[] roots = new RootEntry[0];

    private TrustedCertificates() {
    }

    // The directory of "policy.utf", "dommap.utf" and "certs.dat", ending
    // with "/": file paths are this text and the name.
    public static String securityRoot() throws IOException {
        if (securityRoot == null) {
            securityRoot = findSecurityRoot();
        }
        return securityRoot;
    }

    static String findSecurityRoot() throws IOException {
        String root = System.getProperty("Ams.securityroot");
        if (root == null) {
            root = System.getProperty("File.basedir");
        }
        if (root == null) {
            throw new IOException(NO_SECURITY_ROOT);
        }
        return root;
    }

    public static byte[] readFile(String path) throws IOException {
        BinaryInputStream in;
        try {
            in = NativeFile.openInputStream(path, 1);
        } catch (IOException e) {
            in = null;
        }
        if (in == null) {
            throw new IOException(path + " not found or not readable");
        }
        try {
            byte[] data = new byte[in.available()];
            IOUtil.readFully(in, data, 0, data.length);
            return data;
        } finally {
            in.close();
        }
    }

    public static byte[] readPolicyFile() throws IOException {
        return readFile(securityRoot() + "policy.utf");
    }

    public static byte[] readDomainMap() throws IOException {
        return readFile(securityRoot() + "dommap.utf");
    }

    // The i-th trusted root, null past the end; 0 reads every source again.
    public static RootEntry get(int i) throws IOException {
        securityRoot();
        if (i == 0) {
            load();
        }
        return i >= 0 && i < roots.length ? roots[i] : null;
    }

    static void load() {
        String base = System.getProperty("File.rootdir");
        if (base == null) {
            base = "/";
        }
        Vector list = new Vector(10);
        loadDirectory(list, RootEntry.SIM_WIM, base + "certs/SIM/WIM/trustedCertificates/");
        loadDirectory(list, RootEntry.SIM_DF, base + "certs/SIM/DF/trustedCertificates/");
        loadDirectory(list, RootEntry.DEVICE, base + "certs/DEVICE/");
        loadPlatformRoots(list);
        RootEntry[] loaded = new RootEntry[list.size()];
        list.copyInto(loaded);
        roots = loaded;
    }

    // A directory that cannot be listed or read gives what was read before.
    static void loadDirectory(Vector list, int origin, String directory) {
        try {
            Vector paths = NativeFile.listEntries(directory, true);
            for (int i = 0; i < paths.size(); i++) {
                String path = (String) paths.elementAt(i);
                if (path.endsWith(".cer")) {
                    RootEntry entry = new RootEntry(readFile(path), origin, 0);
                    entry.source = path;
                    list.addElement(entry);
                }
            }
        } catch (Exception e) {
        }
    }

    // The caller has opened the platform's list and frees it afterwards.
    static void loadPlatformRoots(Vector list) {
        for (boolean first = true;; first = false) {
            RootEntry entry = PlatformCertStore.next(first, new RootEntry(null, RootEntry.SIM_DF, 0));
            if (entry == null) {
                return;
            }
            list.addElement(entry);
        }
    }
}
