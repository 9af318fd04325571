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

// A suite compiled into a saved code image, then installed from it, run and
// released twenty times: each run prints the same, and the lock table's size
// and the code pages in use stay where the first cycle left them.
public class SavedImageCycles implements Runnable {
    static final String PATH = "/cycles.img";
    static final String[] SUITE = {"CycleMain.class", "CycleHelper.class"};

    static class Folder extends SuiteClassSource {
        public int entryCount() {
            return SUITE.length;
        }

        public String entryName(int i) {
            return SUITE[i];
        }

        public byte[] readEntry(int i) throws java.io.IOException {
            String path = "/suite/" + SUITE[i];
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
            SuiteCompiler.compile(new Folder(), null, 1, out, 0);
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
                SuiteCompiler.loadImage(null, PATH);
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
    }
}
