import com.vylo.ams.InstallListener;
import com.vylo.io.BinaryInputStream;
import com.vylo.io.IOUtil;
import com.vylo.io.NativeFile;
import com.vylo.vm.CompilerExit;
import com.vylo.vm.CompilerOutOfMemoryError;
import com.vylo.vm.SuiteClassSource;
import com.vylo.vm.SuiteCompiler;
import com.vylo.zip.ZipArchive;

// The suite compiler over entry lists read from the home's file root: a
// suite of four classes compiled in memory and run (its code finds its own
// classes by name), an entry naming a platform class, resources only, a
// listener that refuses, an out-of-memory first round retried with the
// swap file, and a compiler limit that is not retried.
public class SuiteCompilerRuns implements Runnable {
    static final String[] SUITE = {"META-INF/MANIFEST.MF", "SuiteShape.class", "SuiteSquare.class",
            "SuiteHelper.class", "SuiteMain.class"};

    static class Folder extends SuiteClassSource {
        final String[] names;

        Folder(String[] names) {
            this.names = names;
        }

        public int entryCount() {
            return names.length;
        }

        public String entryName(int i) {
            return names[i];
        }

        public byte[] readEntry(int i) throws java.io.IOException {
            String path = "/suite/" + names[i];
            if (!NativeFile.exists(path)) {
                return new byte[] {1, 2, 3};
            }
            int size = NativeFile.fileSize(path);
            byte[] data = new byte[size];
            BinaryInputStream in = NativeFile.openInputStream(path, 1);
            IOUtil.readFully(in, data, 0, size);
            in.close();
            return data;
        }
    }

    // Records the progress values; refuses or fails on request.
    static class Listener extends InstallListener {
        StringBuffer seen = new StringBuffer();
        boolean refuse;
        Error failOnce;

        public boolean downloadProgress(int percent) {
            seen.append(' ').append(percent);
            if (failOnce != null) {
                Error e = failOnce;
                failOnce = null;
                throw e;
            }
            return !refuse;
        }

        public void storeStarted() {
        }

        public void confirmSuiteInfo(Object properties) {
        }

        public void reconfirmSuiteInfo(Object properties) {
        }

        public void confirmAuthenticity(Object request) {
        }

        public boolean keepRecordStores() {
            return false;
        }

        public void showNotice(String text, int kind) {
        }

        public Object chooseFolder() {
            return null;
        }

        public void installCancelled() {
        }

        public void dismissPrompt() {
        }

        public boolean compileStatus(int textId, boolean starting) {
            return true;
        }
    }

    public void run() {
        compileAndRun("four classes", new Listener());
        Listener oom = new Listener();
        oom.failOnce = new OutOfMemoryError();
        compileAndRun("out of memory in the first round", oom);
        String swapPath = System.getProperty("File.basedir") + "swapfile1.dat";
        System.out.println("swap file left " + NativeFile.exists(swapPath));
        swapFileUnusable(swapPath);
        attempt("platform class", new Folder(new String[] {"java/lang/String.class"}), new Listener());
        attempt("resources only", new Folder(new String[] {"META-INF/MANIFEST.MF", "data.txt"}), new Listener());
        Listener refusing = new Listener();
        refusing.refuse = true;
        attempt("refusing listener", new Folder(SUITE), refusing);
        attemptJar("platform classes in a JAR", "/platform.jar");
        attemptJar("a JAR of resources only", "/resources.jar");
        Listener limit = new Listener();
        limit.failOnce = new CompilerOutOfMemoryError();
        attempt("compiler limit", new Folder(SUITE), limit);
        cycles();
    }

    // Each compilation's pages replace the previous suite's: the pages in
    // use stay flat; a reset of the compiler leaves the running suite's
    // pages alone, and the next suite's code still runs.
    static void cycles() {
        System.out.println("-- twenty compile cycles");
        int first = 0;
        for (int i = 1; i <= 20; i++) {
            try {
                SuiteCompiler.compileInMemory(new Folder(SUITE), null, 0);
            } catch (Throwable t) {
                System.out.println("cycle " + i + " thrown " + t);
                return;
            }
            int inUse = com.vylo.vm.ClassPasses.codePagesInUse();
            if (i == 1) {
                first = inUse;
            } else if (i == 20) {
                System.out.println("pages in use after cycle 1: " + first + ", after cycle 20: " + inUse);
            }
        }
        com.vylo.vm.SuiteClassDefiner.reset();
        System.out.println("pages in use after a reset: " + com.vylo.vm.ClassPasses.codePagesInUse());
        compileAndRun("after the cycles", new Listener());
    }

    // A folder in the swap file's place: the second round cannot open it,
    // and the round still ends its progress and leaves nothing behind.
    static void swapFileUnusable(String swapPath) {
        try {
            NativeFile.mkdir(swapPath);
            Listener oom = new Listener();
            oom.failOnce = new OutOfMemoryError();
            attempt("swap file cannot be opened", new Folder(SUITE), oom);
            System.out.println("swapping after the failed round " + com.vylo.vm.SuiteClassDefiner.isSwapping());
            NativeFile.delete(swapPath);
        } catch (java.io.IOException e) {
            System.out.println("unexpected " + e);
        }
        compileAndRun("after the failed round", new Listener());
    }

    static void compileAndRun(String title, Listener listener) {
        if (attempt(title, new Folder(SUITE), listener)) {
            try {
                ((Runnable) Class.forName("SuiteMain").newInstance()).run();
            } catch (Exception e) {
                System.out.println("run failed: " + e);
            }
        }
    }

    static void attemptJar(String title, String path) {
        System.out.println("-- " + title);
        try {
            ZipArchive jar = new ZipArchive();
            jar.open(NativeFile.open(path, 1).getInputStream());
            SuiteCompiler.compileInMemory(jar, null, 0);
            System.out.println("compiled");
        } catch (CompilerExit e) {
            System.out.println("CompilerExit " + e.code);
        } catch (Throwable t) {
            System.out.println("thrown " + t);
        }
    }

    static boolean attempt(String title, SuiteClassSource source, Listener listener) {
        System.out.println("-- " + title);
        boolean ok = false;
        try {
            SuiteCompiler.compileInMemory(source, listener, 0);
            ok = true;
            System.out.println("compiled");
        } catch (CompilerExit e) {
            System.out.println("CompilerExit " + e.code);
        } catch (Throwable t) {
            System.out.println("thrown " + t);
        }
        System.out.println("progress" + listener.seen);
        return ok;
    }
}
