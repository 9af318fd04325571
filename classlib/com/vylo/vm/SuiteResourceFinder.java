package com.vylo.vm;

import java.io.IOException;
import java.io.InputStream;

import com.vylo.util.StringUtil;
import com.vylo.zip.JarLookup;
import com.vylo.zip.ZipArchive;

// The resources of a suite: the members of its archive, by exact name.
public class SuiteResourceFinder extends ResourceFinder {
    public ZipArchive archive;

    public SuiteResourceFinder() {
    }

    public SuiteResourceFinder(ZipArchive archive) {
        this.archive = archive;
    }

    // null for a missing member, for a name climbing above the root, for
    // class files, which are not resources, and for a member that cannot be
    // read: the caller hears of it by the null alone, nothing is printed.
    public InputStream getResourceAsStream(String name) {
        if (name == null) {
            return null;
        }
        String path;
        try {
            path = StringUtil.normalizePath(name, null);
        } catch (IllegalArgumentException climbsAboveTheRoot) {
            return null;
        }
        if (path.endsWith(".class")) {
            return null;
        }
        try {
            return JarLookup.getEntryStream(archive, path, false);
        } catch (IOException damaged) {
            return null;
        }
    }

    // Classes of a suite are found only through the class registry: a name
    // the registry lacks is not a class of the suite either.
    public final void findClass(String name, boolean initialize) throws ClassNotFoundException {
        throw new ClassNotFoundException(name);
    }
}
