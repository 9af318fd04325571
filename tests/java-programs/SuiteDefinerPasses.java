import com.vylo.ams.InstallListener;
import com.vylo.io.BinaryInputStream;
import com.vylo.io.IOUtil;
import com.vylo.io.NativeFile;
import com.vylo.vm.ClassPasses;
import com.vylo.vm.SuiteClassDefiner;

// The class definer's passes over the class files of SuiteDefinerPasses.suite:
// progress of a run of four classes, a missing superclass, a missing
// interface, a superclass cycle, a class in a system package, a run through
// the swap file and one whose swap file fails, and many runs each reset
// before the next, leaving code arena and heap use flat.
public class SuiteDefinerPasses implements Runnable {
    static class Recorder extends InstallListener {
        StringBuffer seen = new StringBuffer();

        public boolean downloadProgress(int percent) {
            seen.append(' ').append(percent);
            return true;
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
        try {
            progressAndMissingClasses();
            arraysFollowTheirElements();
            cycleAndSystemPackage();
            swapping();
            swapFileFailure();
            resetCycles();
            objectOutlivesReset();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static void progressAndMissingClasses() throws Exception {
        System.out.println("-- four classes");
        SuiteClassDefiner.reset();
        Recorder recorder = new Recorder();
        String[] names = {"PassBase", "PassLeaf", "PassGhostUser", "PassOrphan"};
        SuiteClassDefiner.startProgress(recorder, names.length, 30);
        for (int i = 0; i < names.length; i++) {
            define(names[i]);
        }
        SuiteClassDefiner.linkAll();
        SuiteClassDefiner.endProgress();
        System.out.println("progress" + recorder.seen);
        ((Runnable) Class.forName("PassLeaf").newInstance()).run();
        ((Runnable) Class.forName("PassGhostUser").newInstance()).run();
        try {
            Class.forName("PassOrphan");
        } catch (Throwable t) {
            System.out.println("PassOrphan: " + t);
        }
    }

    // Array classes made before linking take their innermost element's state
    // and public bit.
    static void arraysFollowTheirElements() throws Exception {
        System.out.println("-- arrays");
        SuiteClassDefiner.reset();
        Class baseArray = ClassPasses.findClass("[[LPassBase;");  // before its element is defined
        define("PassBase");
        define("PassOrphan");
        define("PassHidden");
        Class[] arrays = {ClassPasses.findClass("[LPassOrphan;"), baseArray, ClassPasses.findClass("[LPassHidden;")};
        SuiteClassDefiner.linkAll();
        for (int i = 0; i < arrays.length; i++) {
            int flags = ClassPasses.flags(arrays[i]);
            System.out.println(arrays[i].getName() + " state " + ClassPasses.state(arrays[i]) + ", public "
                    + (flags & 1) + ", prepared " + ((flags & ClassPasses.PREPARED) != 0));
        }
    }

    static void cycleAndSystemPackage() throws Exception {
        System.out.println("-- cycle and system package");
        SuiteClassDefiner.reset();
        SuiteClassDefiner.startProgress(null, 3, 30);
        define("CycleA");
        byte[] b = read("CycleB");
        replace(b, "CycleX", "CycleA");
        SuiteClassDefiner.define("CycleB", b, 0, b.length);
        byte[] x = read("CycleX");
        SuiteClassDefiner.define("java.lang.Sneaky", x, 0, x.length);
        SuiteClassDefiner.linkAll();
        SuiteClassDefiner.endProgress();
        System.out.println("CycleA state " + ClassPasses.state(ClassPasses.findClass("CycleA"))
                + ", CycleB state " + ClassPasses.state(ClassPasses.findClass("CycleB")));
    }

    static void swapping() throws Exception {
        System.out.println("-- swapping");
        SuiteClassDefiner.reset();
        NativeFile file = NativeFile.open("/swap.dat", 3);
        file.truncate(0);
        SuiteClassDefiner.setSwapStreams(file);
        define("PassBase");
        define("PassLeaf");
        SuiteClassDefiner.linkAll();
        SuiteClassDefiner.clearSwapStreams();
        System.out.println("swap file used " + (file.cachedLength() > 0));
        file.close();
        NativeFile.delete("/swap.dat");
        Runnable leaf = (Runnable) Class.forName("PassLeaf").newInstance();
        leaf.run();
        leaf.run();
    }

    static void swapFileFailure() throws Exception {
        System.out.println("-- swap file failure");
        SuiteClassDefiner.reset();
        NativeFile.openOutputStream("/readonly.dat", 2).close();
        NativeFile file = NativeFile.open("/readonly.dat", 1);
        SuiteClassDefiner.setSwapStreams(file);
        Class missing = define("PassMissing");
        SuiteClassDefiner.clearSwapStreams();
        Class base = define("PassBase");
        Class leaf = define("PassLeaf");
        SuiteClassDefiner.linkAll();
        file.close();
        System.out.println("PassMissing state " + ClassPasses.state(missing) + ", PassBase state "
                + ClassPasses.state(base) + ", PassLeaf state " + ClassPasses.state(leaf));
        ((Runnable) Class.forName("PassLeaf").newInstance()).run();
    }

    static void resetCycles() throws Exception {
        System.out.println("-- reset cycles");
        int arena = 0;
        long heap = 0;
        byte[] base = read("PassBase");
        byte[] leafBytes = read("PassLeaf");
        for (int i = 1; i <= 50; i++) {
            SuiteClassDefiner.reset();
            SuiteClassDefiner.define("PassBase", base, 0, base.length);
            SuiteClassDefiner.define("PassLeaf", leafBytes, 0, leafBytes.length);
            SuiteClassDefiner.linkAll();
            int arenaUsed = ClassPasses.codeArenaUsed();
            Runnable leaf = (Runnable) Class.forName("PassLeaf").newInstance();
            if (i == 1 || i == 50) {
                leaf.run();
            }
            leaf = null;
            SuiteClassDefiner.reset();
            System.gc();
            long used = Runtime.getRuntime().totalMemory() - Runtime.getRuntime().freeMemory();
            if (i == 2) {
                arena = arenaUsed;
                heap = used;
            } else if (i == 50) {
                System.out.println("code arena after run 2: " + arena + ", after run 50: " + arenaUsed);
                System.out.println("code arena flat " + (arena > 0 && arenaUsed == arena));
                System.out.println("heap flat " + (used <= heap + 1024));
            }
        }
    }

    // An object of a forgotten class keeps its class and vtable through
    // collections that reuse everything else the class had.
    static void objectOutlivesReset() throws Exception {
        System.out.println("-- an object outlives the reset");
        SuiteClassDefiner.reset();
        define("PassBase");
        define("PassLeaf");
        SuiteClassDefiner.linkAll();
        Object held = Class.forName("PassLeaf").newInstance();
        SuiteClassDefiner.reset();
        for (int round = 0; round < 3; round++) {
            System.gc();
            Object[] filler = new Object[2000];
            for (int i = 0; i < filler.length; i++) {
                filler[i] = new byte[24 + i % 40];
            }
            filler = null;
        }
        System.out.println(held.getClass().getName() + " " + (held.hashCode() == System.identityHashCode(held)));
        held = null;
        System.gc();
        System.gc();
        System.out.println("collected");
    }

    static Class define(String name) throws Exception {
        byte[] data = read(name);
        return SuiteClassDefiner.define(name, data, 0, data.length);
    }

    static void replace(byte[] data, String from, String to) {
        byte[] f = from.getBytes();
        byte[] t = to.getBytes();
        for (int i = 0; i + f.length <= data.length; i++) {
            int k = 0;
            while (k < f.length && data[i + k] == f[k]) {
                k++;
            }
            if (k == f.length) {
                System.arraycopy(t, 0, data, i, t.length);
            }
        }
    }

    static byte[] read(String name) throws java.io.IOException {
        String path = "/suite/" + name + ".class";
        int size = NativeFile.fileSize(path);
        byte[] data = new byte[size];
        BinaryInputStream in = NativeFile.openInputStream(path, 1);
        IOUtil.readFully(in, data, 0, size);
        in.close();
        return data;
    }
}
