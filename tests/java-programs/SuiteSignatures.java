import com.vylo.ams.InstallException;
import com.vylo.io.NativeFile;
import com.vylo.security.SuiteSignature;
import com.vylo.security.X509Certificate;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

// Archive signatures the host's openssl made for this run (tests/tools/
// make_signed_jar_cases.py writes them into the home as /signed/): each
// case of cases.txt checked by SuiteSignature.verifyJar, which returns or
// gives the installer's code; and certificates read from within a buffer.
public class SuiteSignatures implements Runnable {
    private static byte[] readFile(String path) throws IOException {
        InputStream in = NativeFile.open(path, 1).openInputStream();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[512];
        int n;
        while ((n = in.read(buffer, 0, buffer.length)) > 0) {
            out.write(buffer, 0, n);
        }
        in.close();
        return out.toByteArray();
    }

    private static X509Certificate certificate(String name) throws IOException {
        byte[] der = readFile("/signed/" + name + ".der");
        return SuiteSignature.parseCertificate(der, 0, der.length);
    }

    private static String verdict(String[] c) throws IOException {
        X509Certificate signer = certificate(c[3]);
        String signature = new String(readFile("/signed/" + c[2]), "UTF-8");
        InputStream jar = NativeFile.open("/signed/" + c[1], 1).openInputStream();
        try {
            SuiteSignature.verifyJar(jar, signature, signer);
            return jar.read() == -1 ? "verified" : "verified before the end";
        } catch (InstallException e) {
            return "code " + e.reason + (e.detail == null ? "" : " " + e.detail);
        } finally {
            jar.close();
        }
    }

    // The signer's DER inside a larger buffer, then cut short.
    private static void certificatesInBuffers() throws IOException {
        byte[] der = readFile("/signed/signer.der");
        byte[] buffer = new byte[der.length + 7];
        for (int i = 0; i < buffer.length; i++) {
            buffer[i] = (byte) 0x30;
        }
        System.arraycopy(der, 0, buffer, 3, der.length);
        X509Certificate inside = SuiteSignature.parseCertificate(buffer, 3, der.length);
        System.out.println("within a buffer: " + inside.getSubject() + ", issued by " + inside.getIssuer());
        try {
            SuiteSignature.parseCertificate(buffer, 3, der.length - 1);
            System.out.println("one byte short: parsed");
        } catch (IOException e) {
            System.out.println("one byte short: IOException");
        }
    }

    public void run() {
        try {
            String text = new String(readFile("/signed/cases.txt"), "UTF-8");
            int start = 0;
            int end;
            while ((end = text.indexOf('\n', start)) > start) {
                String line = text.substring(start, end);
                start = end + 1;
                String[] c = new String[4];
                int from = 0;
                for (int i = 0; i < 4; i++) {
                    int space = line.indexOf(' ', from);
                    c[i] = line.substring(from, space < 0 ? line.length() : space);
                    from = space + 1;
                }
                System.out.println(c[0] + ": " + verdict(c));
            }
            certificatesInBuffers();
        } catch (IOException e) {
            System.out.println("unexpected " + e);
        }
    }
}
