package com.vylo.security;

import com.vylo.ams.Main;
import com.vylo.io.BinaryInputStream;
import com.vylo.io.BinaryOutputStream;
import com.vylo.io.NativeFile;
import com.vylo.util.Base64;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.EOFException;
import java.io.IOException;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;

// The trusted roots chains are verified against. Two stores per run, built
// on first use from the trusted-root sources: one for SSL servers, one for
// suite signing. The code-signing store also gives each root a protection
// domain, knows the operator roots and the one manufacturer root, and keeps
// the user's per-root flags in "certs.dat". Any stored flag, true or false,
// takes a root out of chain verification; only a stored false makes
// checkRoot answer DISABLED.
public final class RootStore implements RootLookup {
    // Extended key usage bits a root must allow for each store.
    public static final int SERVER_AUTH = 2;
    public static final int CODE_SIGNING = 8;

    // Answers of checkRoot.
    public static final int ROOT_TRUSTED = 1;
    public static final int OPERATOR_ROOT_MISSING = 2;
    public static final int ROOT_DISABLED = 3;
    public static final int MANUFACTURER_ROOT_DIFFERS = 4;

    private static final String FLAGS_FILE = "certs.dat";

    private static RootStore sslStore;
    private static RootStore codeSigningStore;
    private static String securityRoot;

    private RootEntry[] roots = new RootEntry[0];
    // Public key hash text -> RootEntry; code-signing store only.
    private Hashtable operatorRoots;
    // Key hash text -> Boolean enabled; code-signing store only.
    private Hashtable flags;
    private RootEntry manufacturerRoot;

    private RootStore() {
    }

    public static synchronized RootStore forSsl() {
        if (sslStore == null) {
            sslStore = build(SERVER_AUTH);
        }
        return sslStore;
    }

    public static synchronized RootStore forCodeSigning() {
        if (codeSigningStore == null) {
            codeSigningStore = build(CODE_SIGNING);
        }
        return codeSigningStore;
    }

    public static String securityRoot() throws IOException {
        if (securityRoot == null) {
            securityRoot = TrustedCertificates.findSecurityRoot();
        }
        return securityRoot;
    }

    // ---- building

    // A root whose certificate does not parse (damaged, or a key other than
    // RSA) is reported and left out; the others stay.
    public static RootStore build(int mask) {
        boolean codeSigning = (mask & CODE_SIGNING) != 0;
        RootStore store = new RootStore();
        Hashtable accepted = new Hashtable();
        Hashtable domains = new Hashtable();
        if (codeSigning) {
            store.operatorRoots = new Hashtable();
            store.flags = new Hashtable();
            readFlags(store.flags);
            addDomainPairs(domains, PermissionTables.builtInRootDomains);
            String[] map = PolicyStore.get().readDomainMap();
            if (map != null) {
                addDomainPairs(domains, map);
            }
        }
        Vector list = new Vector();
        PlatformCertStore.open();
        try {
            for (int i = 0;; i++) {
                RootEntry entry = TrustedCertificates.get(i);
                if (entry == null) {
                    break;
                }
                if (store.accept(entry, mask, codeSigning, accepted, domains, list)) {
                    accepted.put(entry.keyHash, entry);
                    list.addElement(entry);
                }
            }
            RootEntry[] kept = new RootEntry[list.size()];
            list.copyInto(kept);
            store.roots = kept;
        } catch (IOException e) {
            e.printStackTrace();
        } finally {
            PlatformCertStore.free();
        }
        return store;
    }

    private boolean accept(RootEntry entry, int mask, boolean codeSigning, Hashtable accepted, Hashtable domains,
            Vector list) {
        byte[] der = entry.der;
        X509Certificate cert;
        try {
            cert = X509Certificate.parse(der, 0, der.length);
        } catch (IOException e) {
            System.out.println("Root certificate " + entry.source + " left out: " + e.getMessage());
            return false;
        }
        entry.certificate = cert;
        entry.keyHash = Base64.encode(X509Certificate.keyHash(der), 0, 20);
        entry.der = null;
        // A root without the extension serves every purpose.
        if (mask != -1 && cert.extendedKeyUsage != -1 && (cert.extendedKeyUsage & mask) != mask) {
            return false;
        }
        if (accepted.containsKey(entry.keyHash)) {
            return false;
        }
        String domain = (String) domains.get(entry.keyHash);
        entry.domain = Main.domainOverride(domain != null ? domain : "trusted");
        if (!codeSigning) {
            return true;
        }
        switch (ProtectionDomains.indexOf(entry.domain)) {
            case ProtectionDomains.TRUSTED:
                // A device root signs suites only when a domain map names it.
                if (entry.origin == RootEntry.DEVICE && domain == null) {
                    return false;
                }
                break;
            case ProtectionDomains.OPERATOR:
                byte[] hash = cert.getPublicKeyHash();
                entry.publicKeyHash = Base64.encode(hash, 0, hash.length);
                operatorRoots.put(entry.publicKeyHash, entry);
                break;
            case ProtectionDomains.MANUFACTURER:
                if (manufacturerRoot != null) {
                    list.removeElement(manufacturerRoot);
                }
                manufacturerRoot = entry;
                break;
            default:
                break;
        }
        return true;
    }

    // Pairs of (key hash, domain); an empty key maps nothing, a key without
    // a domain is ignored. Later pairs override earlier ones.
    private static void addDomainPairs(Hashtable domains, String[] pairs) {
        for (int i = 0; i + 1 < pairs.length; i += 2) {
            if (pairs[i].length() > 0) {
                domains.put(pairs[i], pairs[i + 1]);
            }
        }
    }

    // ---- chain verification

    // The roots of that subject with no stored flag, in store order.
    public Vector findByIssuer(String name) {
        Vector found = new Vector();
        for (int i = 0; i < roots.length; i++) {
            RootEntry entry = roots[i];
            if (entry.certificate.getSubject().equals(name) && !hasFlag(entry.keyHash)) {
                found.addElement(entry.certificate);
            }
        }
        return found;
    }

    // The roots of a domain, flagged or not; null selects every root.
    public RootEntry[] listRoots(String domain) {
        Vector found = new Vector();
        for (int i = 0; i < roots.length; i++) {
            if (domain == null || domain.equals(roots[i].domain)) {
                found.addElement(roots[i]);
            }
        }
        RootEntry[] out = new RootEntry[found.size()];
        found.copyInto(out);
        return out;
    }

    private RootEntry entryOf(X509Certificate cert) {
        for (int i = 0; i < roots.length; i++) {
            if (roots[i].certificate == cert) {
                return roots[i];
            }
        }
        return null;
    }

    public String domainOf(X509Certificate cert) {
        RootEntry entry = entryOf(cert);
        return entry == null ? null : entry.domain;
    }

    public String keyHashOf(X509Certificate cert) {
        RootEntry entry = entryOf(cert);
        return entry == null ? null : entry.keyHash;
    }

    public String pubKeyHashOf(X509Certificate cert) {
        RootEntry entry = entryOf(cert);
        return entry == null ? null : entry.publicKeyHash;
    }

    // What the registry keeps as a signed suite's "signingInfo": operator and
    // manufacturer suites are named after their root, others after the signer.
    public static String signerLabel(String domain, X509Certificate signer, X509Certificate root) {
        if ("operator".equals(domain) || "manufacturer".equals(domain)) {
            return root.organizationLabel();
        }
        return signer.organizationLabel();
    }

    // Whether the root a suite was signed under still stands.
    public int checkRoot(String publicKeyHash, String keyHash, String domain) {
        switch (ProtectionDomains.indexOf(domain)) {
            case ProtectionDomains.OPERATOR:
                if (publicKeyHash == null) {
                    throw new SecurityException("Missing root key hash");
                }
                return operatorRoots != null && operatorRoots.containsKey(publicKeyHash) ? ROOT_TRUSTED
                        : OPERATOR_ROOT_MISSING;
            case ProtectionDomains.MANUFACTURER:
                if (manufacturerRoot == null || !manufacturerRoot.keyHash.equals(keyHash)) {
                    return MANUFACTURER_ROOT_DIFFERS;
                }
                break;
            default:
                break;
        }
        return isEnabled(keyHash) ? ROOT_TRUSTED : ROOT_DISABLED;
    }

    // ---- flags

    private boolean hasFlag(String keyHash) {
        return flags != null && keyHash != null && flags.containsKey(keyHash);
    }

    // The stored flag; true when none is stored.
    public boolean isEnabled(String keyHash) {
        Boolean flag = hasFlag(keyHash) ? (Boolean) flags.get(keyHash) : null;
        return flag == null || flag.booleanValue();
    }

    public boolean isNotDisabled(RootEntry entry) {
        return !hasFlag(entry.keyHash);
    }

    public boolean isEntryEnabled(RootEntry entry) {
        return isEnabled(entry.keyHash);
    }

    public String entryLabel(RootEntry entry) {
        return entry.certificate.organizationLabel() + " " + entry.certificate.getSerialNumber();
    }

    public String entryDomain(RootEntry entry) {
        return entry.domain;
    }

    // remove deletes the stored flag; otherwise enabled is stored.
    public void setEntryFlag(RootEntry entry, boolean remove, boolean enabled) {
        if (flags == null) {
            return;
        }
        if (remove) {
            flags.remove(entry.keyHash);
        } else {
            flags.put(entry.keyHash, enabled ? Boolean.TRUE : Boolean.FALSE);
        }
    }

    // Records of (writeUTF key hash, writeBoolean enabled) to the end of the
    // file; a damaged tail ends the reading. No file, no flags.
    public static void readFlags(Hashtable table) {
        DataInputStream in = null;
        try {
            BinaryInputStream file = NativeFile.openInputStream(securityRoot() + FLAGS_FILE, 1);
            if (file == null) {
                return;
            }
            in = new DataInputStream(file);
            while (true) {
                String keyHash = in.readUTF();
                table.put(keyHash, in.readBoolean() ? Boolean.TRUE : Boolean.FALSE);
            }
        } catch (EOFException e) {
            // the last record
        } catch (IOException e) {
            // a damaged record: the ones before it stand
        } finally {
            close(in);
        }
    }

    // Only the code-signing store has flags: the SSL store writes nothing.
    public synchronized void saveFlags() throws IOException {
        if (flags == null) {
            return;
        }
        BinaryOutputStream file;
        try {
            file = NativeFile.openOutputStream(securityRoot() + FLAGS_FILE, 2);
        } catch (IOException e) {
            throw new IOException(FLAGS_FILE);
        }
        DataOutputStream out = new DataOutputStream(file);
        try {
            file.setLength(0);
            for (Enumeration keys = flags.keys(); keys.hasMoreElements();) {
                String keyHash = (String) keys.nextElement();
                out.writeUTF(keyHash);
                out.writeBoolean(((Boolean) flags.get(keyHash)).booleanValue());
            }
        } finally {
            out.close();
        }
    }

    private static void close(DataInputStream in) {
        if (in != null) {
            try {
                in.close();
            } catch (IOException e) {
            }
        }
    }
}
