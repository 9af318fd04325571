import java.io.File;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.Enumeration;
import java.util.zip.CRC32;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

// Lists the archives named on the command line as the JarArchives program
// does with -DJarArchives.dump=1: every entry in directory order with its
// method, sizes and CRC, then the length and CRC-32 of the bytes read.
public final class JarListing {
    public static void main(String[] args) throws Exception {
        for (String path : args) {
            try (ZipFile zip = new ZipFile(new File(path), StandardCharsets.UTF_8)) {
                System.out.println("[JAVA]archive " + new File(path).getName() + " " + zip.size());
                for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements();) {
                    ZipEntry entry = e.nextElement();
                    byte[] bytes;
                    try (InputStream in = zip.getInputStream(entry)) {
                        bytes = in.readAllBytes();
                    }
                    CRC32 crc = new CRC32();
                    crc.update(bytes);
                    System.out.println("[JAVA]" + entry.getName() + " method " + entry.getMethod() + " size "
                            + entry.getSize() + " compressed " + entry.getCompressedSize() + " crc "
                            + Long.toHexString(entry.getCrc()) + " read " + bytes.length + " "
                            + Long.toHexString(crc.getValue()));
                }
            }
        }
    }
}
