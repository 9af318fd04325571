package com.vylo.ams;

// Makes record store programs run as one installed suite or another: the
// running suite (its storage prefix) and the registry's suites by vendor
// and name, without installing anything.
public final class SuiteStorageProbe {
    private SuiteStorageProbe() {
    }

    // The running suite becomes the one of this storage name.
    public static void runAs(String storageName) {
        Suite suite = new Suite();
        suite.setStorage(storageName);
        TaskManager.currentSuite = suite;
    }

    // A suite of that vendor and name is installed under the storage name.
    public static void install(String vendor, String name, String storageName) {
        if (SuiteRegistry.root == null) {
            SuiteRegistry.root = new SuiteEntry();
            SuiteRegistry.root.kind = SuiteEntry.FOLDER;
        }
        SuiteEntry e = new SuiteEntry();
        e.kind = SuiteEntry.SUITE;
        e.realName = name;
        e.vendor = vendor;
        e.storageName = storageName;
        SuiteRegistry.appendChild(e, SuiteRegistry.root);
    }
}
