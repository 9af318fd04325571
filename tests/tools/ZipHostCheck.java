import java.io.BufferedReader;
import java.io.ByteArrayOutputStream;
import java.io.InputStreamReader;
import java.util.Arrays;
import java.util.Base64;
import java.util.zip.CRC32;
import java.util.zip.Inflater;

// Reads the output of the ZipStreams program run with -DZipStreams.dump=1
// on standard input: every deflate stream Vylo wrote must inflate, with the
// host JVM's raw Inflater, to the data it was made from, and every CRC-32 of
// com.vylo.zip.ZipArchive must be java.util.zip.CRC32's.
public final class ZipHostCheck {
    // The program's data: the same generator, seeded with the size.
    static byte[] randomBytes(int n, int seed) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            seed = seed * 1103515245 + 12345;
            b[i] = (byte) (seed >>> 16);
        }
        return b;
    }

    static int failures;

    static void fail(String message) {
        System.out.println(message);
        failures++;
    }

    static void checkStream(int size, byte[] compressed) throws Exception {
        Inflater inflater = new Inflater(true);
        // The raw form wants one byte past the data.
        inflater.setInput(Arrays.copyOf(compressed, compressed.length + 1));
        byte[] out = new byte[size + 1];
        int n = 0;
        while (!inflater.finished() && n < out.length) {
            int got = inflater.inflate(out, n, out.length - n);
            if (got == 0 && (inflater.needsInput() || inflater.needsDictionary())) {
                break;
            }
            n += got;
        }
        if (!inflater.finished() || n != size || !Arrays.equals(Arrays.copyOf(out, n), randomBytes(size, size))) {
            fail("size " + size + ": the host inflates " + n + " bytes, finished " + inflater.finished());
        }
        inflater.end();
    }

    public static void main(String[] args) throws Exception {
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in, "ISO-8859-1"));
        int streams = 0;
        int crcs = 0;
        int size = -1;
        int length = 0;
        ByteArrayOutputStream compressed = new ByteArrayOutputStream();
        for (String line; (line = in.readLine()) != null;) {
            if (!line.startsWith("[JAVA]")) {
                continue;
            }
            // The console starts a long line again with its prefix every 512 bytes.
            String[] words = line.replace("[JAVA]", "").split(" ");
            if (words[0].equals("dump")) {
                size = Integer.parseInt(words[1]);
                length = Integer.parseInt(words[2]);
                compressed.reset();
            } else if (words[0].equals("b")) {
                compressed.write(Base64.getDecoder().decode(words[1]));
                if (compressed.size() == length) {
                    checkStream(size, compressed.toByteArray());
                    streams++;
                }
            } else if (words[0].equals("crc")) {
                int n = Integer.parseInt(words[1]);
                int offset = Integer.parseInt(words[2]);
                int count = Integer.parseInt(words[3]);
                CRC32 crc = new CRC32();
                crc.update(randomBytes(n, n), offset, count);
                if (!Long.toHexString(crc.getValue()).equals(words[4])) {
                    fail("crc of " + n + " bytes at " + offset + ", " + count + ": " + words[4] + ", the host "
                            + Long.toHexString(crc.getValue()));
                }
                crcs++;
            }
        }
        if (streams != 6 || crcs != 18) {
            fail(streams + " streams and " + crcs + " CRCs found, not 6 and 18");
        }
        if (failures > 0) {
            System.exit(1);
        }
        System.out.println(streams + " streams and " + crcs + " CRCs agree with the host JVM");
    }
}
