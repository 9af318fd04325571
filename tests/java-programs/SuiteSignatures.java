import com.vylo.ams.AmsUtil;
import com.vylo.ams.CommandState;
import com.vylo.ams.InstallException;
import com.vylo.ams.InstallRequest;
import com.vylo.ams.InstalledSuite;
import com.vylo.ams.Installer;
import com.vylo.ams.Main;
import com.vylo.ams.SuiteEntry;
import com.vylo.ams.SuiteRegistry;
import com.vylo.io.NativeFile;
import com.vylo.security.SuiteSignature;
import com.vylo.security.TrustedCertificates;
import com.vylo.security.X509Certificate;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.util.Hashtable;
import java.util.Vector;

import support.NoNetwork;

// Archive signatures and signer chains the host's openssl made for this
// run (tests/tools/make_signed_jar_cases.py writes them into the home as
// /signed/, the roots into the certificate directories): each case of
// cases.txt checked by SuiteSignature.verifyJar, which returns or gives the
// installer's code; certificates read from within a buffer; and each chain
// of chains.txt taken to its domain by SuiteSignature.domainOf, with what it
// records in the install request; then each suite of installs.txt installed
// from its descriptor, with what the registry and the suite's attributes
// keep, or the reason it failed or the question it stopped at, and the
// reports sent (to no network: each fails to connect at once).
public class SuiteSignatures implements Runnable {
    // Key hash and public key hash texts, as the host computed them -> "the
    // key hash of " + root name, "the public key hash of " + root name.
    private final Hashtable hostHashes = new Hashtable();

    private static X509Certificate certificate(String name) throws IOException {
        byte[] der = TrustedCertificates.readFile("/signed/" + name + ".der");
        return SuiteSignature.parseCertificate(der, 0, der.length);
    }

    private static String verdict(String[] c) throws IOException {
        X509Certificate signer = certificate(c[3]);
        String signature = new String(TrustedCertificates.readFile("/signed/" + c[2]), "UTF-8");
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
        byte[] der = TrustedCertificates.readFile("/signed/signer.der");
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

    private String hostHash(String hash) {
        return hash == null ? "none" : hostHashes.containsKey(hash) ? (String) hostHashes.get(hash) : "unknown " + hash;
    }

    private String domain(String[] c) throws IOException {
        Vector chain = new Vector();
        for (int i = 1; i < c.length; i++) {
            chain.addElement(certificate(c[i]));
        }
        InstallRequest r = new InstallRequest(null, false, 0);
        try {
            X509Certificate signer = SuiteSignature.domainOf(chain, r);
            if (signer == null) {
                return "null, detail " + r.signatureErrors;
            }
            return (signer == chain.elementAt(0) ? "the signer" : "another certificate") + "; " + r.signer + "; issuer "
                    + r.signerIssuer + "; serial " + r.signerSerial + "; root " + r.signerAuthority + "; domain "
                    + r.domain + "; rootCertHash " + hostHash(r.rootCertHash) + "; rootKeyHash "
                    + hostHash(r.rootKeyHash) + "; signingInfo " + r.signingInfo + "; detail " + r.signatureErrors;
        } catch (InstallException e) {
            return "code " + e.reason + " " + e.detail;
        }
    }

    // run: "force", "ask", or a domain given as with "-domain". Without
    // force a question is refused, as a user would: the request is
    // cancelled and run once more.
    private String install(String name, String run) throws IOException {
        InstallRequest r = new InstallRequest("file:///signed/installs/" + name + ".jad", run.equals("force"), 0);
        CommandState commandState = Main.commandState;
        if (!run.equals("force") && !run.equals("ask")) {
            Main.commandState = new CommandState();
            Main.commandState.domain = run;
        }
        r.devicePaths = true;
        ByteArrayOutputStream requests = new ByteArrayOutputStream();
        AmsUtil.requestLog = new PrintStream(requests);
        String verdict;
        try {
            if (!Installer.getInstance().install(r)) {
                InstallException q = r.question;
                r.cancelled = true;
                Installer.getInstance().install(r);
                return "question " + q.reason + " " + q.detail.replace('\n', '|') + "; reports [" + reports(requests)
                        + "]";
            }
            // The entry as saved, read back.
            SuiteRegistry.init();
            SuiteEntry e = SuiteRegistry.find(r.storageName);
            InstalledSuite suite = new InstalledSuite(e, null);
            verdict = "installed, domain " + e.domain + "; rootCertHash " + hostHash(e.rootCertHash) + "; rootKeyHash "
                    + hostHash(e.rootKeyHash) + "; signingInfo " + e.signingInfo + "; signed " + suite.isSigned()
                    + "; permissions " + e.permissions;
            String[] stored = {"::Signer", "::SignerIssuer", "::SignerSerNo", "::AuthorisOr"};
            for (int i = 0; i < stored.length; i++) {
                verdict += "; " + stored[i] + " " + suite.getAttribute(stored[i]);
            }
        } catch (InstallException e) {
            verdict = "reason " + e.reason + " " + e.detail + "; reports [" + reports(requests) + "]";
        } finally {
            Main.commandState = commandState;
            AmsUtil.requestLog = null;
            Installer.getInstance().cleanup(r);
        }
        return verdict;
    }

    private static String reports(ByteArrayOutputStream requests) {
        return new String(requests.toByteArray()).trim().replace('\n', '|');
    }

    private static String[] words(String line) {
        Vector parts = new Vector();
        int from = 0;
        while (from <= line.length()) {
            int space = line.indexOf(' ', from);
            parts.addElement(line.substring(from, space < 0 ? line.length() : space));
            from = space < 0 ? line.length() + 1 : space + 1;
        }
        String[] out = new String[parts.size()];
        parts.copyInto(out);
        return out;
    }

    private static String[] lines(String path) throws IOException {
        String text = new String(TrustedCertificates.readFile(path), "UTF-8");
        Vector out = new Vector();
        int start = 0;
        int end;
        while ((end = text.indexOf('\n', start)) > start) {
            out.addElement(text.substring(start, end));
            start = end + 1;
        }
        String[] lines = new String[out.size()];
        out.copyInto(lines);
        return lines;
    }

    public void run() {
        NoNetwork.use();
        try {
            String[] cases = lines("/signed/cases.txt");
            for (int i = 0; i < cases.length; i++) {
                String[] c = words(cases[i]);
                System.out.println(c[0] + ": " + verdict(c));
            }
            certificatesInBuffers();
            String[] hashes = lines("/signed/hashes.txt");
            for (int i = 0; i < hashes.length; i++) {
                String[] h = words(hashes[i]);
                hostHashes.put(h[1], "the key hash of " + h[0]);
                hostHashes.put(h[2], "the public key hash of " + h[0]);
            }
            String[] chains = lines("/signed/chains.txt");
            for (int i = 0; i < chains.length; i++) {
                String[] c = words(chains[i]);
                System.out.println(c[0] + ": " + domain(c));
            }
            System.out.println("registry loaded whole: " + Installer.startUp());
            String[] installs = lines("/signed/installs.txt");
            for (int i = 0; i < installs.length; i++) {
                String[] c = words(installs[i]);
                System.out.println(installs[i] + ": " + install(c[0], c[1]));
            }
        } catch (IOException e) {
            System.out.println("unexpected " + e);
        }
    }
}
