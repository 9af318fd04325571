package com.vylo.ams;

import com.vylo.io.NativeFile;
import com.vylo.vm.CompilerExit;
import com.vylo.vm.SuiteCompiler;
import com.vylo.zip.ZipArchive;

// Opens a suite's JAR and compiles it into memory, so its classes run; or
// compiles it into a saved code image, or installs it from one.
final class SuiteLoader {
    private SuiteLoader() {
    }

    // False, with the reason on the console, when the suite cannot be run.
    // With image set, the suite's classes come from that saved code image;
    // one that is missing or refused is reported and the suite compiled in
    // memory instead.
    static boolean compile(String path, String image) {
        try {
            ZipArchive jar = open(path);
            if (jar == null) {
                return false;
            }
            if (image != null) {
                try {
                    SuiteCompiler.loadImage(jar, image);
                    return true;
                } catch (CompilerExit e) {
                    System.err.println("com.vylo.ams.Main: saved code image " + image + " not used (" + e.getMessage()
                            + "), compiling " + path + " in memory");
                }
            }
            SuiteCompiler.compileInMemory(jar, null, 0);
            return true;
        } catch (CompilerExit e) {
            System.err.println("com.vylo.ams.Main: suite " + path + " has no classes to run");
        } catch (Throwable t) {
            System.err.println("com.vylo.ams.Main: cannot compile " + path + ": " + t);
        }
        return false;
    }

    // Compiles the suite into the saved code image at image; false, with the
    // reason on the console, when it cannot.
    static boolean compileToFile(String path, String image) {
        try {
            ZipArchive jar = open(path);
            if (jar == null) {
                return false;
            }
            SuiteCompiler.compileToFile(jar, image, null);
            return true;
        } catch (Throwable t) {
            System.err.println("com.vylo.ams.Main: cannot compile " + path + " into " + image + ": " + t);
        }
        return false;
    }

    private static ZipArchive open(String path) throws java.io.IOException {
        if (!NativeFile.exists(path)) {
            System.err.println("com.vylo.ams.Main: no suite " + path);
            return null;
        }
        ZipArchive jar = new ZipArchive();
        jar.open(NativeFile.open(path, 1).getInputStream());
        return jar;
    }
}
