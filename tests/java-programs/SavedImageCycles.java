import com.vylo.io.BinaryInputStream;
import com.vylo.io.BinaryOutputStream;
import com.vylo.io.IOUtil;
import com.vylo.io.NativeFile;
import com.vylo.vm.ClassPasses;
import com.vylo.vm.CodeImage;
import com.vylo.vm.CompilerExit;
import com.vylo.vm.SuiteClassDefiner;
import com.vylo.vm.SuiteClassSource;
import com.vylo.vm.SuiteCompiler;
import com.vylo.zip.ZipArchive;

// A suite compiled into a saved code image, then installed from it, run and
// released twenty times: each run prints the same, and the lock table's size
// and the code pages in use stay where the first cycle left them. Then
// seeded random damages of the image, some behind a checksum made to match:
// the seal refuses each, and none leaves a class or a page behind. Last, a
// suite with classes that fail keeps its other classes' code in the image,
// and installed, the failing classes fail again as they did when compiled.
public class SavedImageCycles implements Runnable {
    static final String PATH = "/cycles.img";
    static final String[] SUITE = {"CycleMain.class", "CycleHelper.class"};

    static class Folder extends SuiteClassSource {
        final String[] entries;

        Folder(String[] entries) {
            this.entries = entries;
        }

        public int entryCount() {
            return entries.length;
        }

        public String entryName(int i) {
            return entries[i];
        }

        public byte[] readEntry(int i) throws java.io.IOException {
            String path = "/suite/" + entries[i];
            int size = NativeFile.fileSize(path);
            byte[] data = new byte[size];
            BinaryInputStream in = NativeFile.openInputStream(path, 1);
            IOUtil.readFully(in, data, 0, size);
            in.close();
            return data;
        }
    }

    public void run() {
        try {
            BinaryOutputStream out = NativeFile.openOutputStream(PATH, 2);
            SuiteCompiler.compile(new Folder(SUITE), null, 1, out, 0);
            out.close();
            System.out.println("image written, classes left loaded: " + (ClassPasses.findVisible("CycleMain") != null)
                    + ", pages in use " + ClassPasses.codePagesInUse());
        } catch (Throwable t) {
            System.out.println("compile to image: " + t);
            return;
        }
        // The ROM's lock table grows with the library: the change is printed.
        int locks = CodeImage.lockTableSize();
        String first = null;
        for (int cycle = 1; cycle <= 20; cycle++) {
            String ran;
            try {
                SuiteCompiler.loadImage(new Folder(SUITE), PATH);
                ran = Class.forName("CycleMain").newInstance().toString();
            } catch (CompilerExit e) {
                ran = "refused: " + e.code;
            } catch (Exception e) {
                ran = "unexpected " + e;
            }
            int loadedPages = ClassPasses.codePagesInUse();
            SuiteClassDefiner.reset();
            String line = "lock table size +" + (CodeImage.lockTableSize() - locks) + ", pages loaded " + loadedPages
                    + ", after release " + ClassPasses.codePagesInUse();
            if (cycle == 1) {
                first = line;
                System.out.println("cycle 1: " + ran + "; " + line);
            } else if (!line.equals(first) || !ran.startsWith("runs 1,")) {
                System.out.println("cycle " + cycle + " differs: " + ran + "; " + line);
            }
        }
        System.out.println("after 20 cycles: " + first);
        damages();
        withFailingClass();
    }

    // A class that fails when compiled leaves the rest of the suite's code
    // in the image, and fails again the same way when installed.
    static void withFailingClass() {
        try {
            BinaryOutputStream out = NativeFile.openOutputStream(PATH, 2);
            String[] suite = {"CycleMain.class", "CycleBroken.class", "CycleUnverified.class", "CycleHelper.class"};
            SuiteCompiler.compile(new Folder(suite), null, 1, out, 0);
            out.close();
            SuiteCompiler.loadImage(new Folder(suite), PATH);
            String broken;
            try {
                broken = Class.forName("CycleBroken").newInstance().toString();
            } catch (Throwable t) {
                broken = t.getClass().getName();
            }
            System.out.println("with a failing class: " + Class.forName("CycleMain").newInstance() + "; it gives "
                    + broken);
        } catch (CompilerExit e) {
            System.out.println("with a failing class: refused " + e.code);
        } catch (Throwable t) {
            System.out.println("with a failing class: " + t);
        }
        SuiteClassDefiner.reset();
    }

    static byte[] read() throws java.io.IOException {
        int size = NativeFile.fileSize(PATH);
        byte[] image = new byte[size];
        BinaryInputStream in = NativeFile.openInputStream(PATH, 1);
        IOUtil.readFully(in, image, 0, size);
        in.close();
        return image;
    }

    static void write(byte[] image) throws java.io.IOException {
        NativeFile.delete(PATH);
        BinaryOutputStream out = NativeFile.openOutputStream(PATH, 2);
        out.write(image, 0, image.length);
        out.close();
    }

    static void damages() {
        byte[] whole;
        try {
            whole = read();
        } catch (java.io.IOException e) {
            System.out.println("unexpected " + e);
            return;
        }
        int pages = ClassPasses.codePagesInUse();
        int[] refused = new int[2];
        java.util.Random random = new java.util.Random(24);
        // The image ends in the class hash, the CRC word and the seal (20 bytes).
        int crcAt = whole.length - 24;
        for (int i = 0; i < 400; i++) {
            byte[] image = new byte[whole.length];
            System.arraycopy(whole, 0, image, 0, whole.length);
            int sealed = i & 1;
            int flips = 1 + random.nextInt(4);
            for (int k = 0; k < flips; k++) {
                int at = sealed == 1 ? CodeImage.HEADER_SIZE + random.nextInt(crcAt - CodeImage.HEADER_SIZE)
                        : random.nextInt(whole.length);
                image[at] ^= (byte) (1 + random.nextInt(255));
            }
            if (sealed == 1) {
                int crc = ZipArchive.crc32(image, CodeImage.HEADER_SIZE, crcAt - CodeImage.HEADER_SIZE);
                for (int k = 0; k < 4; k++) {
                    image[crcAt + k] = (byte) (crc >> (24 - 8 * k));
                }
            }
            try {
                write(image);
                SuiteCompiler.loadImage(new Folder(SUITE), PATH);
                System.out.println("damage " + i + ": installed");
            } catch (CompilerExit e) {
                if (e.code != 3 || ClassPasses.findVisible("CycleMain") != null) {
                    System.out.println("damage " + i + ": CompilerExit " + e.code + " left a class");
                }
                refused[sealed]++;
            } catch (Throwable t) {
                System.out.println("damage " + i + ": " + t);
            }
            SuiteClassDefiner.reset();
            if (ClassPasses.codePagesInUse() != pages) {
                System.out.println("damage " + i + ": pages in use " + ClassPasses.codePagesInUse());
            }
        }
        // The seal covers every byte, and no CRC remakes it.
        System.out.println("damaged images: " + refused[0] + " of 200 refused");
        System.out.println("behind a matching checksum: " + refused[1]
                + " of 200 refused, no class or page left behind");
    }
}
