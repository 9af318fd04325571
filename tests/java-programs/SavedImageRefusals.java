import com.vylo.io.BinaryOutputStream;
import com.vylo.io.NativeFile;
import com.vylo.vm.ClassPasses;
import com.vylo.vm.CodeImage;
import com.vylo.vm.CodeImageException;
import com.vylo.vm.CompilerExit;
import com.vylo.vm.ResourceFinder;
import com.vylo.vm.SuiteClassSource;
import com.vylo.vm.SuiteCompiler;
import com.vylo.zip.ZipArchive;

// Saved code images the loader must refuse, one row each with its reason:
// none at all, a wrong magic, another build, another expected word, a cut
// header, a body that is not what its header promises. Each is a
// CompilerExit (2 for none,
// 3 for the rest, on which launches compile in memory), leaves no page in
// use and no resource finder changed. A compilation into an image that
// fails leaves no file.
public class SavedImageRefusals implements Runnable {
    static final String PATH = "/suite.obj";
    // A suite without classes: what the images are checked against.
    static final SuiteClassSource NO_CLASSES = new SuiteClassSource() {
        public int entryCount() {
            return 0;
        }

        public String entryName(int i) {
            return null;
        }

        public byte[] readEntry(int i) {
            return null;
        }
    };

    public void run() {
        ResourceFinder before = ResourceFinder.installed();
        int pages = ClassPasses.codePagesInUse();
        row("no image", null);
        row("wrong magic", header(0x12345678, CodeImage.buildWord(), 0, 64));
        row("first build word", header(CodeImage.MAGIC, CodeImage.buildWord() + 1, 0, 64));
        byte[] second = header(CodeImage.MAGIC, CodeImage.buildWord(), 0, 64);
        second[11] ^= 4;
        row("second build word", second);
        row("expected word", header(CodeImage.MAGIC, CodeImage.buildWord(), 5, 64));
        byte[] cut = new byte[10];
        System.arraycopy(header(CodeImage.MAGIC, CodeImage.buildWord(), 0, 64), 0, cut, 0, 10);
        row("cut header", cut);
        row("body that is no image", header(CodeImage.MAGIC, CodeImage.buildWord(), 0, 32));
        for (int i = 0; i < 20; i++) {
            try {
                write(header(CodeImage.MAGIC, CodeImage.buildWord(), 0, 32));
                SuiteCompiler.loadImage(NO_CLASSES, PATH);
            } catch (CompilerExit e) {
                // refused as every time
            } catch (Exception e) {
                System.out.println("unexpected " + e);
            }
        }
        System.out.println("pages in use before: " + pages + ", after 20 refused loads: " + ClassPasses.codePagesInUse());
        System.out.println("resource finder unchanged " + (ResourceFinder.installed() == before));
        try {
            // A JAR with no class: the run ends with CompilerExit 0.
            byte[] emptyZip = new byte[22];
            emptyZip[0] = 'P';
            emptyZip[1] = 'K';
            emptyZip[2] = 5;
            emptyZip[3] = 6;
            ZipArchive jar = new ZipArchive();
            jar.open(new com.vylo.io.FastByteArrayInputStream(emptyZip));
            SuiteCompiler.compileToFile(jar, PATH, null);
            System.out.println("compiled");
        } catch (Throwable t) {
            System.out.println("compile to file: " + t);
        }
        System.out.println("image left " + NativeFile.exists(PATH));
    }

    // A header of the given words and a body of zeros up to length.
    static byte[] header(int magic, int build, int expected, int length) {
        byte[] b = new byte[length];
        put(b, 0, magic);
        put(b, 4, build);
        put(b, 8, CodeImage.romRootTable());
        put(b, 12, expected);
        put(b, 16, 0x64000000);
        put(b, 20, 8192);
        put(b, 24, length - 4);
        return b;
    }

    static void put(byte[] b, int at, int w) {
        b[at] = (byte) (w >> 24);
        b[at + 1] = (byte) (w >> 16);
        b[at + 2] = (byte) (w >> 8);
        b[at + 3] = (byte) w;
    }

    static void write(byte[] image) throws java.io.IOException {
        if (NativeFile.exists(PATH)) {
            NativeFile.delete(PATH);
        }
        BinaryOutputStream out = NativeFile.openOutputStream(PATH, 2);
        out.write(image, 0, image.length);
        out.close();
    }

    static void row(String title, byte[] image) {
        StringBuffer line = new StringBuffer(title).append(':');
        try {
            if (image == null) {
                if (NativeFile.exists(PATH)) {
                    NativeFile.delete(PATH);
                }
            } else {
                write(image);
                if (image.length >= CodeImage.HEADER_SIZE) {
                    try {
                        java.io.InputStream in = NativeFile.openInputStream(PATH, 1);
                        CodeImage.readHeader(in, 0);
                        in.close();
                        line.append(" header accepted;");
                    } catch (CodeImageException e) {
                        line.append(" header code ").append(e.code).append(';');
                    }
                }
            }
            SuiteCompiler.loadImage(NO_CLASSES, PATH);
            line.append(" loaded");
        } catch (CompilerExit e) {
            line.append(" CompilerExit ").append(e.code).append(" (").append(e.getMessage()).append(')');
        } catch (Exception e) {
            line.append(" unexpected ").append(e);
        }
        System.out.println(line.toString());
    }
}
