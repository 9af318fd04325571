package com.vylo.vm;

import java.io.IOException;
import java.util.Hashtable;

import com.vylo.ams.InstallListener;
import com.vylo.io.BinaryInputStream;
import com.vylo.io.BinaryOutputStream;
import com.vylo.io.IOUtil;
import com.vylo.io.NativeFile;
import com.vylo.zip.ZipArchive;

// The entry into on-device compilation: every class entry of a suite is
// defined, then linked and compiled by SuiteClassDefiner's passes. One run
// at a time (the class lock). When memory runs out the run is repeated once
// with the swap file keeping class metadata out of the heap.
public final class SuiteCompiler {
    static final int DEFINE_WEIGHT = 30;

    private static String swapPath;
    private static NativeFile swapFile;
    // The code store of the round; null outside a round, and for the plain
    // store the in-memory mode uses.
    private static Object currentStore;
    // The store of mode 1: the classes defined are collected for the image.
    private static final Object IMAGE_STORE = new Object();
    // Mode 1: the hash of the class entries the round read, which binds the
    // image to them.
    private static SuiteClassHash imageHash;
    // The classes the last compiling run could not load: name to the error
    // that failed them (its message, or its class name without one).
    private static Hashtable failures = new Hashtable();
    // The entry classes of the last compiling run (the classes a launch
    // makes by name) that a launch could not make: name to why.
    private static Hashtable entryProblems = new Hashtable();

    private SuiteCompiler() {
    }

    // Compiles the suite's JAR into memory; its classes stay registered and
    // its members become the resources of Class.getResourceAsStream.
    public static void compileInMemory(ZipArchive jar, InstallListener listener, int flags) throws CompilerExit {
        compile(new JarClassSource(jar), listener, 0, null, flags);
        ResourceFinder.install(new SuiteResourceFinder(jar));
    }

    // Compiles every class of the suite's JAR into its saved code image at
    // imagePath. A failed run leaves no file; without a key to seal the
    // image nothing is compiled (an IOException).
    public static void compileToFile(ZipArchive jar, String imagePath, InstallListener listener)
            throws CompilerExit, IOException {
        compileToFile(jar, imagePath, listener, null, null);
    }

    // The same, and the run checks that a launch, from another package, can
    // make each of the entry classes as an instance of entryBase
    // (entryProblemOf says why not).
    public static void compileToFile(ZipArchive jar, String imagePath, InstallListener listener, String[] entries,
            Class entryBase) throws CompilerExit, IOException {
        if (!CodeImage.keyReady()) {
            throw new IOException("no key to seal code images");
        }
        BinaryOutputStream out = null;
        try {
            out = NativeFile.openOutputStream(imagePath, 2);
            compile(new JarClassSource(jar), listener, 1, out, 0, entries, entryBase);
        } catch (Throwable t) {
            closeQuietly(out);
            try {
                NativeFile.delete(imagePath);
            } catch (IOException e) {
                // nothing more to do
            }
            if (t instanceof IOException) {
                throw (IOException) t;
            }
            rethrow(t);
        }
        closeQuietly(out);
    }

    // Loads the suite's saved code image: CompilerExit 2 when there is none,
    // 3 with the reason when it cannot be used (another build or image
    // version, damaged, not sealed by this runtime, or compiled from other
    // classes than the JAR's: the launcher then compiles the suite again).
    // Nothing of a refused image stays in use, and the resource finder stays
    // as it was.
    public static void loadImage(ZipArchive jar, String imagePath) throws CompilerExit {
        loadImage(jar == null ? null : new JarClassSource(jar), imagePath);
        if (jar != null) {
            ResourceFinder.install(new SuiteResourceFinder(jar));
        }
    }

    // The same for the classes of suite, from elsewhere; no resource finder
    // changes. Without a suite there are no classes to bind the image to.
    public static void loadImage(SuiteClassSource suite, String imagePath) throws CompilerExit {
        if (!NativeFile.exists(imagePath)) {
            throw new CompilerExit(2, "missing");
        }
        BinaryInputStream in = null;
        byte[] image;
        try {
            int size = NativeFile.fileSize(imagePath);
            in = NativeFile.openInputStream(imagePath, 1);
            if (in == null) {
                throw new CompilerExit(2, "missing");
            }
            image = new byte[size];
            IOUtil.readFully(in, image, 0, size);
            in.close();
            in = null;
        } catch (IOException e) {
            throw new CompilerExit(3, "unreadable");
        } finally {
            closeQuietly(in);
        }
        byte[] classHash = null;
        try {
            if (suite != null) {
                classHash = SuiteClassHash.of(suite);
            }
        } catch (IOException e) {
            throw new CompilerExit(3, "the suite's classes unreadable");
        }
        // The image's checked code waits in CodeImage for the install, and a
        // compilation into an image collects there too: one at a time.
        synchronized (SuiteCompiler.class) {
            install(image, classHash);
        }
    }

    private static void install(byte[] image, byte[] classHash) throws CompilerExit {
        SuiteClassSource classes;
        try {
            classes = CodeImage.load(image, 0, classHash);
        } catch (IOException e) {
            // A bad magic as well: what launches do with a damaged image is
            // to compile the suite again.
            throw new CompilerExit(3, e.getMessage());
        }
        // The definer remakes the image's classes as the compiling run made
        // them, and they take the image's code instead of a translation.
        // Classes it refuses, or code that does not fit them, make the image
        // stale like any other damage; the failed round left nothing installed.
        try {
            // An image written without code (its writing said why) holds the
            // classes alone: every launch compiles them in memory.
            SuiteClassDefiner.setImageCode(CodeImage.holdsCode());
            compile(classes, null, 0, null, 0);
        } catch (OutOfMemoryError e) {
            throw e;
        } catch (CompilerExit e) {
            throw e.code == 3 ? e : new CompilerExit(3, "no classes to install");
        } catch (Throwable t) {
            throw new CompilerExit(3, "not installed: " + t);
        } finally {
            SuiteClassDefiner.setImageCode(false);
            CodeImage.dropClasses();
        }
    }

    private static void closeQuietly(java.io.InputStream in) {
        if (in != null) {
            try {
                in.close();
            } catch (IOException e) {
                // the stream goes all the same
            }
        }
    }

    private static void closeQuietly(java.io.OutputStream out) {
        if (out != null) {
            try {
                out.close();
            } catch (IOException e) {
                // the stream goes all the same
            }
        }
    }

    // The same over entries from elsewhere; no resource finder changes.
    public static void compileInMemory(SuiteClassSource source, InstallListener listener, int flags)
            throws CompilerExit {
        compile(source, listener, 0, null, flags);
    }

    public static int compile(SuiteClassSource jar, InstallListener listener, int mode, BinaryOutputStream out,
            int flags) throws CompilerExit {
        return compile(jar, listener, mode, out, flags, null, null);
    }

    private static int compile(SuiteClassSource jar, InstallListener listener, int mode, BinaryOutputStream out,
            int flags, String[] entries, Class entryBase) throws CompilerExit {
        synchronized (SuiteCompiler.class) {
            failures = new Hashtable();
            entryProblems = new Hashtable();
            boolean swapping = false;
            for (;;) {
                SuiteClassDefiner.reset();
                boolean done = false;
                try {
                    createPageCache(mode);
                    if (out != null) {
                        out.setLength(0);
                    }
                    currentStore = createCodeStore(mode, out, flags, null);
                    if (swapping) {
                        System.out.println("QORL: Compiling with swapping enabled.");
                        openSwapFile();
                    }
                    SuiteClassDefiner.startProgress(listener, countClasses(jar), DEFINE_WEIGHT);
                } catch (Throwable t) {
                    // Nothing of the round may outlive it.
                    closeRound(mode, false, swapping);
                    rethrow(t);
                }
                try {
                    SuiteClassDefiner.setCompileFlags(flags);
                    if (!defineClasses(jar)) {
                        throw new CompilerExit(0);
                    }
                    SuiteClassDefiner.linkAll();
                    recordFailures();
                    recordEntryProblems(entries, entryBase);
                    finishCodeStore(currentStore, out, mode, flags);
                    done = true;
                } catch (OutOfMemoryError e) {
                    closeRound(mode, false, swapping);
                    if (!swapping && !(e instanceof CompilerOutOfMemoryError)) {
                        swapping = true;
                        continue;
                    }
                    System.out.println("QORL Warning: Out of memory.");
                    throw e;
                } catch (CompilerExit e) {
                    closeRound(mode, false, swapping);
                    throw e;
                } catch (Throwable t) {
                    closeRound(mode, false, swapping);
                    rethrow(t);
                }
                closeRound(mode, done, swapping);
                return 0;
            }
        }
    }

    // Why the last compiling run could not load the class of that name, or
    // null when it loaded it (or never met it).
    public static String failureOf(String className) {
        synchronized (SuiteCompiler.class) {
            return (String) failures.get(className);
        }
    }

    // Why a launch could not make the last compiling run's entry class of
    // that name, or null when it could (or the run did not load it:
    // failureOf says why).
    public static String entryProblemOf(String className) {
        synchronized (SuiteCompiler.class) {
            return (String) entryProblems.get(className);
        }
    }

    // A launch makes an entry class through Class.newInstance, from the
    // launcher's package: the class must extend base, be concrete and have a
    // public constructor without arguments. Read while the classes are linked.
    private static void recordEntryProblems(String[] entries, Class base) {
        Hashtable found = new Hashtable();
        for (int i = 0; entries != null && i < entries.length; i++) {
            Class cls = ClassPasses.findVisible(entries[i]);
            if (cls == null || ClassPasses.state(cls) < 0) {
                continue;
            }
            int flags = ClassPasses.flags(cls);
            String why = null;
            if (!base.isAssignableFrom(cls)) {
                why = "is not a subclass of " + base.getName();
            } else if ((flags & ClassPasses.ABSTRACT) != 0) {
                why = "is abstract";
            } else if ((flags & ClassPasses.PUBLIC_CONSTRUCTOR) == 0) {
                why = "has no public constructor without arguments";
            }
            if (why != null) {
                found.put(entries[i], why);
            }
        }
        entryProblems = found;
    }

    private static void recordFailures() {
        Hashtable found = new Hashtable();
        for (int i = 0; i < ClassPasses.loadedSlots(); i++) {
            Class cls = ClassPasses.loadedClass(i);
            if (cls == null || ClassPasses.state(cls) >= 0) {
                continue;
            }
            Throwable t = ClassPasses.failure(cls);
            String why = t == null ? "not loaded" : t.getMessage() != null ? t.getMessage() : t.getClass().getName();
            found.put(cls.getName(), why);
        }
        failures = found;
    }

    private static void closeRound(int mode, boolean succeeded, boolean swapping) {
        currentStore = null;
        imageHash = null;
        if (mode == 1) {
            CodeImage.dropClasses();
        }
        try {
            if (mode != 0 || !succeeded) {
                SuiteClassDefiner.reset();
            }
        } finally {
            try {
                if (swapping) {
                    closeSwapFile();
                }
            } finally {
                SuiteClassDefiner.endProgress();
            }
        }
    }

    private static void rethrow(Throwable t) throws CompilerExit {
        if (t instanceof CompilerExit) {
            throw (CompilerExit) t;
        }
        if (t instanceof Error) {
            throw (Error) t;
        }
        if (t instanceof RuntimeException) {
            throw (RuntimeException) t;
        }
        throw new Error(t.toString());
    }

    // True when a class entry was met and the loop was not cancelled. Into
    // an image, every class entry read is hashed as well, the platform's
    // classes it may not override too: the image is bound to all of them.
    public static boolean defineClasses(SuiteClassSource jar) throws IOException, CompilerExit {
        int count = jar.entryCount();
        boolean met = false;
        SuiteClassHash hash = imageHash;
        for (int i = 0; i < count && !SuiteClassDefiner.isCancelled(); i++) {
            String entry = jar.entryName(i);
            if (!SuiteClassHash.isClassEntry(entry)) {
                continue;
            }
            String name = entry.substring(0, entry.length() - 6).replace('/', '.');
            Class visible = ClassPasses.findVisible(name);
            if (visible != null && (ClassPasses.flags(visible) & ClassPasses.COMPILED) != 0) {
                System.out.println("QORL Warning: attempt to override class " + visible.getName());
                if (hash != null) {
                    hash.add(entry, readClassEntry(jar, i, entry));
                }
            } else {
                byte[] data = readClassEntry(jar, i, entry);
                if (data == null) {
                    throw new Error(name + " not found");
                }
                if (hash != null) {
                    hash.add(entry, data);
                    CodeImage.addClass(name, data, data.length);
                }
                SuiteClassDefiner.define(name, data, 0, data.length);
            }
            met = true;
        }
        return met && !SuiteClassDefiner.isCancelled();
    }

    // A member that cannot be read is a damaged archive, not a class that
    // failed: the run ends naming it.
    private static byte[] readClassEntry(SuiteClassSource jar, int i, String entry) throws CompilerExit {
        try {
            return jar.readEntry(i);
        } catch (IOException e) {
            String why = e.getMessage() != null ? e.getMessage() : e.getClass().getName();
            throw new CompilerExit(CompilerExit.UNREADABLE_CLASS, why.indexOf(entry) >= 0 ? why : entry + ": " + why);
        }
    }

    public static int countClasses(SuiteClassSource jar) throws IOException {
        int count = 0;
        int n = jar.entryCount();
        for (int i = 0; i < n; i++) {
            if (SuiteClassHash.isClassEntry(jar.entryName(i))) {
                count++;
            }
        }
        return count;
    }

    // Only the in-memory mode runs here, into the plain store: no page cache,
    // no store object.
    static Object createPageCache(int mode) {
        return null;
    }

    // Mode 0: the run-time compiler's own CodeSpace, which needs no object
    // here. Mode 1 compiles into it as well, every class checked and
    // translated, the space recording what each word of code names, and
    // collects the classes for the image, which holds them with their code.
    // Modes 2 and 3 have no store: such a run ends with this Error.
    public static Object createCodeStore(int mode, BinaryOutputStream out, int flags, Object pageCache) {
        if (mode == 1) {
            CodeImage.dropClasses();
            CodeImage.recordCode();
            imageHash = new SuiteClassHash();
            return IMAGE_STORE;
        }
        if (mode >= 2 && mode <= 3) {
            throw new Error("no code store for mode " + mode);
        }
        return null;
    }

    public static int finishCodeStore(Object store, BinaryOutputStream out, int mode, int flags) throws IOException {
        if (store == IMAGE_STORE) {
            byte[] image = CodeImage.writeImage(0, imageHash.finish());
            out.write(image, 0, image.length);
            String why = CodeImage.codeLeftOut();
            if (why != null) {
                System.out.println("QORL Warning: saved code image without code (" + why
                        + "): the suite is compiled at each launch");
            }
        }
        return 0;
    }

    public static void openSwapFile() throws IOException {
        if (swapPath == null) {
            swapPath = System.getProperty("File.basedir") + "swapfile1.dat";
        }
        NativeFile file = NativeFile.open(swapPath, 3);
        swapFile = file;
        file.truncate(0);
        SuiteClassDefiner.setSwapStreams(file);
    }

    public static void closeSwapFile() {
        SuiteClassDefiner.clearSwapStreams();
        NativeFile file = swapFile;
        swapFile = null;
        if (file == null) {
            return;
        }
        try {
            file.close();
        } catch (IOException e) {
            // the file goes all the same
        }
        try {
            NativeFile.delete(swapPath);
        } catch (IOException e) {
            // nothing more to do
        }
    }

    static String swapPath() {
        return swapPath;
    }
}
