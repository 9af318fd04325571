import com.vylo.security.CertificateExtensions;
import com.vylo.security.DistinguishedName;
import com.vylo.security.RootLookup;
import com.vylo.security.TrustedCertificates;
import com.vylo.security.X509Certificate;
import java.io.IOException;
import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.pki.CertificateException;

// Certificates the host's openssl made for this run (tests/tools/
// make_cert_cases.py writes them into the home as /certs/): their fields
// against the host JVM's reading, a table of chains checked against a store
// of three roots (each with openssl verify's verdict beside ours), and
// damaged certificates, which must end as IOException.
public class CertificateChains implements Runnable, RootLookup {
    private final Vector roots = new Vector();
    // Certificate -> file name, to say which one a verdict concerns.
    private final Hashtable names = new Hashtable();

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

    private static String[] split(String line, char separator) {
        Vector parts = new Vector();
        int start = 0;
        while (true) {
            int end = line.indexOf(separator, start);
            parts.addElement(line.substring(start, end < 0 ? line.length() : end));
            if (end < 0) {
                break;
            }
            start = end + 1;
        }
        String[] out = new String[parts.size()];
        parts.copyInto(out);
        return out;
    }

    private static String[] lines(String path) throws IOException {
        String text = new String(TrustedCertificates.readFile(path), "UTF-8");
        if (text.endsWith("\n")) {
            text = text.substring(0, text.length() - 1);
        }
        return split(text, '\n');
    }

    private X509Certificate load(String name) throws IOException {
        byte[] der = TrustedCertificates.readFile("/certs/" + name + ".der");
        X509Certificate cert = X509Certificate.parse(der, 0, der.length);
        names.put(cert, name);
        return cert;
    }

    public void run() {
        try {
            escapes();
            String[] cases = lines("/certs/cases.txt");
            for (int i = 0; i < cases.length; i++) {
                String[] w = split(cases[i], ' ');
                if (w[0].equals("root")) {
                    roots.addElement(load(w[1]));
                }
            }
            fields();
            for (int i = 0; i < cases.length; i++) {
                String[] w = split(cases[i], ' ');
                if (w[0].equals("chain")) {
                    chain(w);
                } else if (w[0].equals("damaged")) {
                    damaged(w[1]);
                }
            }
            accessors();
        } catch (IOException e) {
            System.out.println("IOException " + e.getMessage());
        }
    }

    private static void escapes() {
        String[] cases = {"empty", "", "plain", "plain", "spaces around", "  spaced  ", "leading hash", "#hash ",
            "equals", "a=b", "separators", "x,y+z;\"q\"<>\\", "line feed", "line\nfeed", "U+263A", "\u263a",
            "u umlaut", "Z\u00fcrich"};
        for (int i = 0; i < cases.length; i += 2) {
            System.out.println("escape " + cases[i] + ": [" + DistinguishedName.escape(cases[i + 1]) + "]");
        }
        System.out.println("escape null: " + DistinguishedName.escape(null));
    }

    // Each certificate as CertFieldsOnHost prints it, compared with its line.
    private void fields() throws IOException {
        String[] host = lines("/certs/fields.txt");
        for (int i = 0; i < host.length; i++) {
            String name = split(host[i], '\t')[0];
            String ours;
            try {
                ours = describe(name, load(name));
            } catch (IOException e) {
                ours = name + " IOException " + e.getMessage();
            }
            if (ours.equals(host[i])) {
                System.out.println("fields " + name + ": as the host JVM reads them");
            } else {
                System.out.println("fields " + name + ": differ\n  vylo " + ours + "\n  host " + host[i]);
            }
        }
    }

    private static String describe(String name, X509Certificate cert) {
        StringBuffer altNames = new StringBuffer();
        Vector entries = new Vector();
        for (CertificateExtensions e = cert.getSubjectAltNames(); e != null; e = e.next) {
            entries.insertElementAt(e, 0);
        }
        for (int i = 0; i < entries.size(); i++) {
            CertificateExtensions e = (CertificateExtensions) entries.elementAt(i);
            if (i > 0) {
                altNames.append(';');
            }
            altNames.append(e.type).append(':');
            if (e.value instanceof String) {
                altNames.append((String) e.value);
            } else {
                altNames.append(hexColon((byte[]) e.value));
            }
        }
        return name + "\t" + cert.getVersion() + "\t" + cert.getSerialNumber() + "\t" + cert.getNotBefore() + "\t"
                + cert.getNotAfter() + "\t" + cert.getSubject() + "\t" + cert.getIssuer() + "\t" + altNames;
    }

    private static String hexColon(byte[] bytes) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < bytes.length; i++) {
            if (i > 0) {
                out.append(':');
            }
            out.append(Integer.toHexString((bytes[i] & 0xff) | 0x100).substring(1).toUpperCase());
        }
        return out.toString();
    }

    // chain NAME KEY-USAGE EXTENDED-KEY-USAGE OPENSSL-VERDICT CERTIFICATE...
    private void chain(String[] w) {
        String verdict;
        try {
            Vector chain = new Vector();
            for (int i = 5; i < w.length; i++) {
                chain.addElement(load(w[i]));
            }
            X509Certificate root = X509Certificate.verify(chain, Integer.parseInt(w[2]), Integer.parseInt(w[3]),
                    this);
            verdict = "root " + names.get(root);
        } catch (CertificateException e) {
            verdict = "reason " + e.getReason() + " for " + names.get(e.getCertificate()) + " (" + e.getMessage()
                    + ")";
        } catch (IOException e) {
            verdict = "IOException " + e.getMessage();
        }
        System.out.println(w[1] + ": " + verdict + "; openssl " + w[4]);
    }

    private void damaged(String name) {
        String outcome;
        try {
            load("damaged_" + name);
            outcome = "parsed";
        } catch (IOException e) {
            outcome = "IOException " + e.getMessage();
        } catch (RuntimeException e) {
            outcome = "unexpected " + e.getClass().getName();
        }
        System.out.println("damaged " + name + ": " + outcome);
    }

    private void accessors() throws IOException {
        String[] which = {"leaf_sha1", "leaf_md5", "leaf_md2", "leaf_md4", "leaf_sha256", "leaf_v1", "root", "inter",
            "a_a5_b3", "inter_not_ca"};
        for (int i = 0; i < which.length; i++) {
            X509Certificate cert = load(which[i]);
            System.out.println(which[i] + ": " + cert.getType() + " v" + cert.getVersion() + " "
                    + cert.getSigAlgName() + ", label [" + cert.organizationLabel() + "], path length "
                    + cert.getPathLength());
        }
        // Validity is inclusive at both ends.
        X509Certificate leaf = load("leaf_sha1");
        long[] times = {leaf.getNotBefore() - 1, leaf.getNotBefore(), leaf.getNotAfter(), leaf.getNotAfter() + 1};
        for (int i = 0; i < times.length; i++) {
            try {
                leaf.checkValidity(times[i]);
                System.out.println("valid at " + times[i]);
            } catch (CertificateException e) {
                System.out.println("at " + times[i] + ": reason " + e.getReason());
            }
        }
        try {
            X509Certificate.parse(new byte[4], 2, 3);
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("a range past the array: ArrayIndexOutOfBoundsException");
        }
        for (int reason = 0; reason <= 15; reason += 15) {
            System.out.println(new CertificateException(leaf, (byte) reason).getMessage());
        }
    }
}
