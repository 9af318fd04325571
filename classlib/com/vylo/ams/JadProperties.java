package com.vylo.ams;

import java.io.IOException;
import java.io.InputStream;
import java.util.Hashtable;
import java.util.Vector;

// A suite's descriptor and, once the manifest is merged in, its attributes.
// The descriptor's first non-empty value of a key wins. The manifest may
// add keys; where it repeats one it must agree on name, version and vendor,
// and a signed suite's on every key, but the descriptor's value is kept.
// A strict table (the installer's) throws on reading errors and checks the
// required attributes; tables read back from suite.utf are not strict.
public class JadProperties extends AppDescriptor {
    public static final String NAME = "MIDlet-Name";
    public static final String VERSION = "MIDlet-Version";
    public static final String VENDOR = "MIDlet-Vendor";
    static final String SIGNATURE = "MIDlet-Jar-RSA-SHA1";
    static final String PERMISSIONS = "MIDlet-Permissions";
    static final String OPTIONAL_PERMISSIONS = "MIDlet-Permissions-Opt";

    static final String[] DESCRIPTOR_REQUIRED = {NAME, VERSION, VENDOR, "MIDlet-Jar-URL", "MIDlet-Jar-Size"};
    static final int[] DESCRIPTOR_REASONS = {13, 15, 14, 18, 21};
    static final String[] MANIFEST_CORE = {NAME, VERSION, VENDOR};
    static final int[] MANIFEST_CORE_REASONS = {13, 15, 14};
    static final String[] MERGED_REQUIRED = {"MIDlet-1", "MicroEdition-Profile", "MicroEdition-Configuration"};
    static final int[] MERGED_REASONS = {80, 42, 41};

    // The separators a descriptor key may not hold, besides controls.
    private static final String SEPARATORS = "()<>@,;:'\"/[]?={} \t";

    public boolean manifestMode;
    public boolean signed;
    // The core values the manifest itself gave, during a strict merge only.
    public Hashtable manifestCore;
    public boolean strict;

    public JadProperties() {
    }

    public JadProperties(boolean strict) {
        this.strict = strict;
    }

    public synchronized void readDescriptor(InputStream in, String encoding) throws IOException {
        int reason = read(in, encoding);
        if (!strict) {
            return;
        }
        if (reason != 0) {
            throw new InstallException(reason);
        }
        for (int i = 0; i < DESCRIPTOR_REQUIRED.length; i++) {
            require(getProperty(DESCRIPTOR_REQUIRED[i]), DESCRIPTOR_REQUIRED[i], DESCRIPTOR_REASONS[i]);
        }
    }

    // The first reason met while reading; a missing required attribute throws.
    public synchronized int mergeManifest(InputStream in) throws IOException {
        manifestMode = true;
        signed = getProperty(SIGNATURE) != null;
        if (strict) {
            manifestCore = new Hashtable();
        }
        try {
            int reason = read(in, "UTF-8");
            if (strict) {
                for (int i = 0; i < MANIFEST_CORE.length; i++) {
                    require((String) manifestCore.get(MANIFEST_CORE[i]), MANIFEST_CORE[i], MANIFEST_CORE_REASONS[i]);
                }
                for (int i = 0; i < MERGED_REQUIRED.length; i++) {
                    require(getProperty(MERGED_REQUIRED[i]), MERGED_REQUIRED[i], MERGED_REASONS[i]);
                }
            }
            return reason;
        } finally {
            manifestCore = null;
        }
    }

    private static void require(String value, String name, int reason) throws InstallException {
        if (value == null || value.length() == 0) {
            throw new InstallException(reason, name);
        }
    }

    protected int addAttribute(String key, String value) {
        if (!validKey(key)) {
            return 28;
        }
        if (!manifestMode) {
            for (int i = 0; i < value.length(); i++) {
                char c = value.charAt(i);
                if ((c < 0x20 && c != '\t') || c == 0x7F) {
                    return 29;
                }
            }
            String kept = getProperty(key);
            if (kept == null || kept.length() == 0) {
                setProperty(key, value);
            }
            return 0;
        }
        int mismatch = key.equals(NAME) ? 25 : key.equals(VERSION) ? 26 : key.equals(VENDOR) ? 27 : signed ? 53 : 0;
        if (manifestCore != null && mismatch >= 25 && mismatch <= 27) {
            manifestCore.put(key, value);
        }
        String kept = getProperty(key);
        if (kept == null || kept.length() == 0) {
            setProperty(key, value);
            return 0;
        }
        return agree(key, kept, value) ? 0 : mismatch;
    }

    private boolean validKey(String key) {
        for (int i = 0; i < key.length(); i++) {
            char c = key.charAt(i);
            if (manifestMode) {
                boolean allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                        || c == '_' || c == '-';
                if (!allowed) {
                    return false;
                }
            } else if (c < 0x20 || c == 0x7F || SEPARATORS.indexOf(c) >= 0) {
                return false;
            }
        }
        return true;
    }

    private static boolean agree(String key, String descriptor, String manifest) {
        if (key.equals(VERSION)) {
            try {
                return Version.compare(descriptor, manifest) == 0;
            } catch (NumberFormatException e) {
                return false;
            }
        }
        if (key.equals(PERMISSIONS) || key.equals(OPTIONAL_PERMISSIONS)) {
            return sameSet(descriptor, manifest);
        }
        return descriptor.equals(manifest);
    }

    // Comma-separated lists holding the same entries, in any order.
    private static boolean sameSet(String descriptor, String manifest) {
        Vector ours = split(descriptor);
        Vector theirs = split(manifest);
        if (ours.size() != theirs.size()) {
            return false;
        }
        for (int i = 0; i < theirs.size(); i++) {
            if (!ours.contains(theirs.elementAt(i))) {
                return false;
            }
        }
        return true;
    }

    private static Vector split(String list) {
        Vector entries = new Vector();
        int from = 0;
        for (;;) {
            int comma = list.indexOf(',', from);
            entries.addElement((comma < 0 ? list.substring(from) : list.substring(from, comma)).trim());
            if (comma < 0) {
                return entries;
            }
            from = comma + 1;
        }
    }
}
