package com.vylo.ams;

// A registry tree far larger than selector.utf can hold, built in memory
// for tests and benches of the manager's list ("com.vylo.ams.testTree" =
// the number of suites). It replaces the loaded tree for this run only:
// the suites have no files, and nothing writes the tree unless the user
// changes it. The root holds folder "All" with every suite in list order
// (every tenth with three MIDlets) and folder "Nested" two folders deep.
final class ManagerTestTree {
    private ManagerTestTree() {
    }

    // The folder the manager starts in: "All".
    static SuiteEntry build(String count) {
        int suites;
        try {
            suites = Integer.parseInt(count.trim());
        } catch (NumberFormatException e) {
            suites = 0;
        }
        SuiteEntry root = SuiteRegistry.newRoot();
        SuiteEntry all = folder(root, "All");
        SuiteEntry nested = folder(folder(root, "Nested"), "Inner");
        // Each inserted first, last to first: appending walks the children.
        for (int i = suites; i >= 1; i--) {
            String number = String.valueOf(100000 + i).substring(1);
            suite(all, "Suite " + number, i, i % 10 == 0 ? 3 : 1);
        }
        suite(nested, "Deep suite", suites + 1, 1);
        SuiteRegistry.root = root;
        SuiteRegistry.nextRoot = suites + 2;
        return all;
    }

    private static SuiteEntry folder(SuiteEntry parent, String name) {
        SuiteEntry f = new SuiteEntry();
        f.kind = SuiteEntry.FOLDER;
        f.name = name;
        SuiteRegistry.insertAfter(f, parent, parent.firstChild == null ? null : lastChild(parent));
        return f;
    }

    private static void suite(SuiteEntry parent, String name, int number, int midlets) {
        SuiteEntry s = new SuiteEntry();
        s.kind = SuiteEntry.SUITE;
        s.name = name;
        s.realName = name;
        s.vendor = "Vylo Tests";
        s.storageName = SuiteRegistry.storageName(number);
        s.domain = "untrusted";
        SuiteRegistry.insertAfter(s, parent, null);
        for (int n = midlets; n >= 1; n--) {
            SuiteEntry m = new SuiteEntry();
            m.kind = SuiteEntry.MIDLET;
            m.name = midlets == 1 ? name : name + " MIDlet " + n;
            m.midletNumber = n;
            m.className = "Test" + n;
            SuiteRegistry.insertAfter(m, s, null);
        }
    }

    private static SuiteEntry lastChild(SuiteEntry parent) {
        SuiteEntry e = parent.firstChild;
        while (e.next != null) {
            e = e.next;
        }
        return e;
    }
}
