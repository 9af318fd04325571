package com.vylo.ams;

import java.io.IOException;
import java.io.PrintStream;
import java.util.Vector;

import com.vylo.vm.CompilerExit;
import com.vylo.vm.SuiteCompiler;
import com.vylo.zip.ZipArchive;

// How much heap compiling a suite needs: the heap is narrowed by holding
// 16 KB blocks, and the smallest heap in which the compile still passes is
// searched by halving steps. Everything is reported as console lines.
public final class MemoryMeasurement {
    static final int BLOCK = 16384;
    // An object array of this length takes one block.
    static final int BLOCK_ELEMENTS = 4092;

    // Where the lines go; the console unless a test redirects them.
    public static PrintStream console = System.out;

    private final Vector held = new Vector();
    private final String archivePath;
    private final String imagePath;

    private MemoryMeasurement(String archivePath, String imagePath) {
        this.archivePath = archivePath;
        this.imagePath = imagePath;
    }

    static void run(String archivePath, String imagePath) {
        new MemoryMeasurement(archivePath, imagePath).measure();
    }

    private void measure() {
        PrintStream out = console;
        out.println("Preparing for memory efficiency measurements. Please wait.");
        Runtime runtime = Runtime.getRuntime();
        System.gc();
        fillHeap();
        System.gc();
        int blocks = (int) (runtime.totalMemory() / BLOCK);
        long total = (long) blocks * BLOCK;
        long free = runtime.freeMemory();
        out.println(" - Total memory: " + total + " bytes");
        out.println(" - Free memory: " + free + " bytes");
        out.println(" - Memory used by the system: " + (total - free) + " bytes");
        int limit = blocks;
        int step = (blocks + 1) / 2;
        try {
            for (;;) {
                out.println("Trying to run precompilation with limited heap size of " + (long) limit * BLOCK
                        + " bytes...");
                boolean passed = compiles();
                out.println(passed ? "Precompilation passed." : "Precompilation failed.");
                if (step == 0) {
                    break;
                }
                if (passed) {
                    out.println("  allocating " + step + " blocks (" + (long) step * BLOCK + " bytes).");
                    int got = allocate(step);
                    if (got < step) {
                        out.println("  only " + got + " blocks (" + (long) got * BLOCK + " bytes) could be allocated.");
                    }
                    limit -= got;
                } else {
                    out.println("  freeing " + step + " blocks (" + (long) step * BLOCK + " bytes).");
                    int freed = release(step);
                    if (freed == 0) {
                        out.println("Cannot free any blocks. Aborting measurements.");
                        break;
                    }
                    if (freed < step) {
                        out.println("  only " + freed + " blocks (" + (long) freed * BLOCK + " bytes) could be freed.");
                    }
                    if (limit + freed > blocks) {
                        break;
                    }
                    limit += freed;
                }
                step = step == 1 ? 0 : (step + 1) / 2;
            }
        } finally {
            held.removeAllElements();
        }
        if (limit == 0) {
            out.println("Limited heap size estimation failed.");
        } else {
            out.println("Estimated limited heap size: " + limit * 16 + " Kbytes.");
            out.println("Additional memory consumption for compiling: " + (free + (long) limit * BLOCK - total) / 1024
                    + " Kbytes.");
        }
        out.println("Memory efficiency measurements done.");
    }

    // In a frame of its own, so that no slot of the caller keeps the chain.
    private static void fillHeap() {
        Object[] chain = null;
        try {
            for (;;) {
                Object[] block = new Object[BLOCK_ELEMENTS];
                block[0] = chain;
                chain = block;
            }
        } catch (OutOfMemoryError e) {
            // the heap is full: the chain goes with this frame
        }
    }

    private int allocate(int count) {
        int got = 0;
        try {
            while (got < count) {
                held.addElement(new Object[BLOCK_ELEMENTS]);
                got++;
            }
        } catch (OutOfMemoryError e) {
            // fewer than asked
        }
        return got;
    }

    private int release(int count) {
        int freed = 0;
        while (freed < count && held.size() > 0) {
            held.removeElementAt(held.size() - 1);
            freed++;
        }
        System.gc();
        return freed;
    }

    private boolean compiles() {
        ZipArchive archive = null;
        try {
            archive = Installer.openArchive(archivePath);
            SuiteCompiler.compileToFile(archive, imagePath, null);
            return true;
        } catch (OutOfMemoryError e) {
            return false;
        } catch (CompilerExit e) {
            return false;
        } catch (IOException e) {
            return false;
        } finally {
            if (archive != null) {
                try {
                    archive.close();
                } catch (IOException e) {
                    // nothing more to do
                } catch (OutOfMemoryError e) {
                    // nothing more to do
                }
            }
            Installer.deleteQuietly(imagePath);
        }
    }
}
