package com.vylo.ams;

// One node of the suite registry tree: a MIDlet, a suite, a folder or a
// fixed command. Children of a node form a doubly linked list whose length
// is childCount; a suite's children are its MIDlets in "MIDlet-" + n order.
public class SuiteEntry {
    public static final int MIDLET = 0;
    public static final int SUITE = 1;
    public static final int FOLDER = 2;
    public static final int GCD = 3;
    public static final int COMMAND = 4;

    public SuiteEntry parent;
    public SuiteEntry firstChild;
    public SuiteEntry next;
    public SuiteEntry previous;
    public int kind;
    public int nameId;
    public String name;
    public String realName;
    public String vendor;
    public String storageName;
    public int childCount;
    public int midletNumber;
    public String iconName;
    // The icon once the manager loaded it; never stored.
    public Object icon;
    public int iconState;
    public long installTime;
    public String className;
    public boolean preinstalled;
    public boolean linkedIn;
    public String permissions;
    public String groupPermissions;
    public String domain;
    public boolean removable = true;
    public boolean modifiable = true;
    public boolean modifiableContent = true;
    public boolean hidden;
    public String rootKeyHash;
    public String rootCertHash;
    public String signingInfo;
    public String suiteId;
    public String version;

    public SuiteEntry() {
    }

    public static SuiteEntry root(SuiteEntry e) {
        while (e.parent != null) {
            e = e.parent;
        }
        return e;
    }

    // The order of the manager's lists, negative when a comes first:
    // preinstalled folders, then folders, then the rest by name, a suite's
    // MIDlets right after it.
    public static int compare(SuiteEntry a, SuiteEntry b) {
        if (a.kind == FOLDER && a.preinstalled && !b.preinstalled) {
            return -1;
        }
        if (b.kind == FOLDER && b.preinstalled && !a.preinstalled) {
            return 1;
        }
        if (a.kind == FOLDER && b.kind != FOLDER) {
            return -1;
        }
        if (b.kind == FOLDER && a.kind != FOLDER) {
            return 1;
        }
        if (a.kind == MIDLET && a.parent == b) {
            return 1;
        }
        if (b.kind == MIDLET && b.parent == a) {
            return -1;
        }
        boolean sameSuite = a.kind == MIDLET && b.kind == MIDLET && a.parent == b.parent;
        String nameA = sameSuite ? a.name : sortName(a);
        String nameB = sameSuite ? b.name : sortName(b);
        return lower(nameA).compareTo(lower(nameB));
    }

    private static String sortName(SuiteEntry e) {
        return e.kind == MIDLET && e.parent != null ? e.parent.name : e.name;
    }

    private static String lower(String s) {
        return s == null ? "" : s.toLowerCase();
    }
}
