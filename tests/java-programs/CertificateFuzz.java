import com.vylo.security.RootLookup;
import com.vylo.security.TrustedCertificates;
import com.vylo.security.X509Certificate;
import java.io.IOException;
import java.util.Vector;
import javax.microedition.pki.CertificateException;

// Damaged copies of the certificates make_cert_cases.py made for this run
// (bit flips, rewritten length bytes, truncations and splices of two
// certificates), each parsed and checked against the store's root: every
// one must end as a certificate, an IOException from parsing or a
// CertificateException from the check. CertificateFuzz.cases and
// CertificateFuzz.seed change the run; CertificateFuzz.report=on adds the
// counts per outcome and the rate (bench/cert_fuzz.sh).
public class CertificateFuzz implements Runnable, RootLookup {
    private final String[] bases = {"leaf_sha1", "leaf_long_san", "root", "inter", "a_a5_b3", "leaf_v1",
        "leaf_md2", "leaf_until_2060"};
    private final int[] lengthBytes = {0x00, 0x01, 0x7f, 0x80, 0x81, 0x82, 0x83, 0x84, 0xff};

    private final Vector roots = new Vector();
    private int seed;

    public Vector findByIssuer(String issuer) {
        Vector found = new Vector();
        for (int i = 0; i < roots.size(); i++) {
            X509Certificate root = (X509Certificate) roots.elementAt(i);
            if (root.getSubject().equals(issuer)) {
                found.addElement(root);
            }
        }
        return found;
    }

    private int next(int bound) {
        seed = seed * 1103515245 + 12345;
        return (seed >>> 8) % bound;
    }

    private byte[] damaged(byte[][] bases, int kind) {
        byte[] base = bases[next(bases.length)];
        byte[] out;
        switch (kind) {
            case 0: // a few bits flipped
                out = copy(base, base.length);
                for (int n = 1 + next(4); n > 0; n--) {
                    out[next(out.length)] ^= (byte) (1 << next(8));
                }
                return out;
            case 1: // a byte after a likely tag set to a length form
                out = copy(base, base.length);
                out[1 + next(out.length - 1)] = (byte) lengthBytes[next(lengthBytes.length)];
                return out;
            case 2: // cut short
                return copy(base, next(base.length));
            default: // the start of one and the rest of another
                byte[] other = bases[next(bases.length)];
                int head = next(base.length);
                int tail = next(other.length);
                out = new byte[head + other.length - tail];
                System.arraycopy(base, 0, out, 0, head);
                System.arraycopy(other, tail, out, head, other.length - tail);
                return out;
        }
    }

    private static byte[] copy(byte[] bytes, int length) {
        byte[] out = new byte[length];
        System.arraycopy(bytes, 0, out, 0, length);
        return out;
    }

    public void run() {
        int cases = Integer.parseInt(property("CertificateFuzz.cases", "400"));
        seed = Integer.parseInt(property("CertificateFuzz.seed", "52"));
        boolean report = "on".equals(System.getProperty("CertificateFuzz.report"));
        byte[][] files = new byte[bases.length][];
        try {
            byte[] root = TrustedCertificates.readFile("/certs/root.der");
            roots.addElement(X509Certificate.parse(root, 0, root.length));
            for (int i = 0; i < bases.length; i++) {
                files[i] = TrustedCertificates.readFile("/certs/" + bases[i] + ".der");
            }
        } catch (IOException e) {
            System.out.println("IOException " + e.getMessage());
            return;
        }
        int certificates = 0;
        int parseFailures = 0;
        int refusals = 0;
        int unexpected = 0;
        long start = System.currentTimeMillis();
        for (int c = 0; c < cases; c++) {
            byte[] der = damaged(files, c % 4);
            try {
                X509Certificate cert = X509Certificate.parse(der, 0, der.length);
                Vector chain = new Vector();
                chain.addElement(cert);
                X509Certificate.verify(chain, -1, -1, this);
                certificates++;
            } catch (CertificateException e) {
                refusals++;
            } catch (IOException e) {
                parseFailures++;
            } catch (Throwable e) {
                unexpected++;
                System.out.println("case " + c + " (kind " + c % 4 + "): " + e.getClass().getName());
            }
        }
        long elapsed = Math.max(1, System.currentTimeMillis() - start);
        if (unexpected == 0) {
            System.out.println("every case ended as a certificate, an IOException or a CertificateException");
        }
        if (report) {
            System.out.println("fuzz: " + cases + " cases: " + certificates + " verified, " + refusals
                    + " CertificateException, " + parseFailures + " IOException, " + unexpected + " other");
            System.out.println("fuzz: " + (cases * 1000L / elapsed) + " cases per second");
        }
    }

    private static String property(String key, String fallback) {
        String value = System.getProperty(key);
        return value == null ? fallback : value;
    }
}
