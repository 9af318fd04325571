package com.vylo.ams;

import com.vylo.io.NativeFile;
import com.vylo.vm.CompilerExit;
import com.vylo.vm.SuiteCompiler;
import com.vylo.zip.ZipArchive;

// Opens a suite's JAR and compiles it into memory, so its classes run.
final class SuiteLoader {
    private SuiteLoader() {
    }

    // False, with the reason on the console, when the suite cannot be run.
    static boolean compile(String path) {
        try {
            if (!NativeFile.exists(path)) {
                System.err.println("com.vylo.ams.Main: no suite " + path);
                return false;
            }
            ZipArchive jar = new ZipArchive();
            jar.open(NativeFile.open(path, 1).getInputStream());
            SuiteCompiler.compileInMemory(jar, null, 0);
            return true;
        } catch (CompilerExit e) {
            System.err.println("com.vylo.ams.Main: suite " + path + " has no classes to run");
        } catch (Throwable t) {
            System.err.println("com.vylo.ams.Main: cannot compile " + path + ": " + t);
        }
        return false;
    }
}
