package com.vylo.ams;

import com.vylo.io.NativeFile;
import com.vylo.vm.CompilerExit;
import com.vylo.vm.SuiteCompiler;
import com.vylo.zip.ZipArchive;

// Opens a suite's JAR and compiles it into memory, so its classes run; or
// compiles it into a saved code image, or installs it from one.
final class SuiteLoader {
    private static final String IMAGE_LINE = "com.vylo.ams.Main: saved code image ";

    private SuiteLoader() {
    }

    // False, with the reason on the console, when the suite cannot be run.
    // With image set, the suite's classes come from that saved code image
    // (load).
    static boolean compile(String path, String image) {
        try {
            ZipArchive jar = open(path);
            if (jar == null) {
                return false;
            }
            if (image != null) {
                load(jar, image);
            } else {
                SuiteCompiler.compileInMemory(jar, null, 0);
            }
            return true;
        } catch (CompilerExit e) {
            if (e.code == CompilerExit.UNREADABLE_CLASS) {
                System.err.println("com.vylo.ams.Main: cannot compile " + path + ": " + e.getMessage());
            } else {
                System.err.println("com.vylo.ams.Main: suite " + path + " has no classes to run");
            }
        } catch (Throwable t) {
            System.err.println("com.vylo.ams.Main: cannot compile " + path + ": " + t);
        }
        return false;
    }

    // Makes the classes of the suite in jar runnable from its saved code
    // image when that image is whole, sealed by this runtime and made from
    // exactly the JAR's classes. Any other image is refused with a console
    // line saying why, the suite is compiled from its JAR into a fresh image
    // and runs from that; when none can be written it is compiled in memory.
    // Only a JAR that cannot be compiled stops it.
    static void load(ZipArchive jar, String image) throws CompilerExit {
        try {
            SuiteCompiler.loadImage(jar, image);
            return;
        } catch (CompilerExit e) {
            System.err.println(IMAGE_LINE + image + " not used (" + e.getMessage() + "), compiling the suite again");
        }
        String why;
        try {
            SuiteCompiler.compileToFile(jar, image, null);
            SuiteCompiler.loadImage(jar, image);
            System.err.println(IMAGE_LINE + image + " written again");
            return;
        } catch (CompilerExit e) {
            why = e.getMessage();
        } catch (Throwable t) {
            // whatever stopped the image, the suite may still compile in memory
            why = t.toString();
        }
        System.err.println(IMAGE_LINE + image + " not written again (" + why + "), compiling in memory");
        SuiteCompiler.compileInMemory(jar, null, 0);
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
