import com.vylo.ams.CommandState;
import com.vylo.ams.Main;
import com.vylo.security.PolicyStore;
import com.vylo.security.ProtectionDomains;
import com.vylo.security.RootEntry;
import com.vylo.security.RootStore;
import com.vylo.security.TrustedCertificates;
import com.vylo.security.X509Certificate;
import java.io.IOException;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.pki.CertificateException;

// The two root stores over a home that tests/tools/make_root_cases.py fills
// with roots the host's openssl made for this run: the three certificate
// directories, the platform store (roots/ in the home), "dommap.utf" and
// "certs.dat". Roots are named by the key hash the host computed, so a name
// printed here also says our key hash agrees with the host's.
public class RootStores implements Runnable {
    private final Hashtable nameOfKeyHash = new Hashtable();
    private final Hashtable keyHash = new Hashtable();
    private final Hashtable publicKeyHash = new Hashtable();

    private void readHostHashes() throws IOException {
        String text = new String(TrustedCertificates.readFile("/hashes.txt"), "UTF-8");
        int start = 0;
        while (start < text.length()) {
            int end = text.indexOf('\n', start);
            String line = text.substring(start, end);
            int a = line.indexOf(' ');
            int b = line.indexOf(' ', a + 1);
            String name = line.substring(0, a);
            keyHash.put(name, line.substring(a + 1, b));
            publicKeyHash.put(name, line.substring(b + 1));
            nameOfKeyHash.put(line.substring(a + 1, b), name);
            start = end + 1;
        }
    }

    private String nameOf(String hash) {
        String name = hash == null ? null : (String) nameOfKeyHash.get(hash);
        return name != null ? name : "unknown key hash " + hash;
    }

    private String hash(String name) {
        return (String) keyHash.get(name);
    }

    private static String sorted(Vector words) {
        String[] a = new String[words.size()];
        words.copyInto(a);
        for (int i = 1; i < a.length; i++) {
            for (int j = i; j > 0 && a[j - 1].compareTo(a[j]) > 0; j--) {
                String t = a[j];
                a[j] = a[j - 1];
                a[j - 1] = t;
            }
        }
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < a.length; i++) {
            out.append(i == 0 ? "" : " ").append(a[i]);
        }
        return out.toString();
    }

    // Each root of the store: name, origin, domain and, for operator
    // roots, whether the public key hash is the host's; by name.
    private void printStore(String title, RootStore store) {
        RootEntry[] roots = store.listRoots(null);
        Vector lines = new Vector();
        for (int i = 0; i < roots.length; i++) {
            RootEntry e = roots[i];
            String name = nameOf(e.getKeyHash());
            String pub = e.getPublicKeyHash() == null ? ""
                    : e.getPublicKeyHash().equals(publicKeyHash.get(name)) ? " public key hash as host's"
                    : " public key hash differs";
            lines.addElement(name + "(origin " + e.getOrigin() + ", " + e.getDomain() + pub + ")");
        }
        System.out.println(title + ": " + sorted(lines));
    }

    private RootEntry entry(RootStore store, String name) {
        RootEntry[] roots = store.listRoots(null);
        for (int i = 0; i < roots.length; i++) {
            if (hash(name).equals(roots[i].getKeyHash())) {
                return roots[i];
            }
        }
        return null;
    }

    private String names(RootEntry[] roots) {
        Vector words = new Vector();
        for (int i = 0; i < roots.length; i++) {
            words.addElement(nameOf(roots[i].getKeyHash()));
        }
        return sorted(words);
    }

    private static X509Certificate leaf(String issuer) throws IOException {
        byte[] der = TrustedCertificates.readFile("/leaves/" + issuer + ".der");
        return X509Certificate.parse(der, 0, der.length);
    }

    private String verdict(X509Certificate leaf, RootStore store) {
        Vector chain = new Vector();
        chain.addElement(leaf);
        try {
            X509Certificate root = X509Certificate.verify(chain, -1, -1, store);
            return nameOf(store.keyHashOf(root)) + " (" + store.domainOf(root) + ")";
        } catch (CertificateException e) {
            return "reason " + e.getReason();
        }
    }

    private void checkRoots(RootStore store) {
        String[][] cases = {
            // label, public key hash (by root name), key hash (by root name), domain
            {"operator root present", "operator", "operator", "operator"},
            {"operator root absent", "wim", "wim", "operator"},
            {"operator without public key hash", null, "operator", "operator"},
            {"the manufacturer root", null, "maker_two", "manufacturer"},
            {"an earlier manufacturer root", null, "maker_one", "manufacturer"},
            {"stored false", null, "flag_off", "trusted"},
            {"stored true", null, "flag_on", "tcktrusted"},
            {"no stored flag", null, "wim", "trusted"},
            {"unknown root", null, null, "trusted"},
        };
        for (int i = 0; i < cases.length; i++) {
            String[] c = cases[i];
            String pub = c[1] == null ? null : (String) publicKeyHash.get(c[1]);
            String key = c[2] == null ? "AAAAAAAAAAAAAAAAAAAAAAAAAAA=" : hash(c[2]);
            String result;
            try {
                result = Integer.toString(store.checkRoot(pub, key, c[3]));
            } catch (SecurityException e) {
                result = "SecurityException " + e.getMessage();
            }
            System.out.println("checkRoot, " + c[0] + ": " + result);
        }
    }

    private void printFlags(String title) {
        Hashtable flags = new Hashtable();
        RootStore.readFlags(flags);
        Vector words = new Vector();
        for (Enumeration e = flags.keys(); e.hasMoreElements();) {
            String hash = (String) e.nextElement();
            words.addElement(nameOf(hash) + "=" + flags.get(hash));
        }
        System.out.println(title + ": " + sorted(words));
    }

    private void flagsOf(RootStore store, String name) {
        RootEntry e = entry(store, name);
        System.out.println(name + ": enabled " + store.isEntryEnabled(e) + ", not disabled " + store.isNotDisabled(e)
                + ", isEnabled " + store.isEnabled(hash(name)));
    }

    public void run() {
        try {
            readHostHashes();
            String[] map = PolicyStore.get().readDomainMap();
            Vector words = new Vector();
            for (int i = 0; i < map.length; i++) {
                String name = (String) nameOfKeyHash.get(map[i]);
                words.addElement(name != null ? name : map[i]);
            }
            StringBuffer line = new StringBuffer("domain map:");
            for (int i = 0; i < words.size(); i++) {
                line.append(' ').append(words.elementAt(i));
            }
            System.out.println(line);
            try {
                PolicyStore.get().openPolicy();
            } catch (IOException e) {
                System.out.println("no policy: " + e.getMessage());
            }

            String[] domains = {"tckma    ", "tckma", null, "tckanything", "tcktrusted", "trusted", "operator",
                "manufacturer", "untrusted", "Trusted", ""};
            StringBuffer indices = new StringBuffer("domain numbers:");
            for (int i = 0; i < domains.length; i++) {
                indices.append(" \"").append(domains[i]).append("\" ").append(ProtectionDomains.indexOf(domains[i]));
            }
            System.out.println(indices);

            RootStore ssl = RootStore.forSsl();
            RootStore signing = RootStore.forCodeSigning();
            System.out.println("singletons: " + (RootStore.forSsl() == ssl && RootStore.forCodeSigning() == signing));
            printStore("SSL", ssl);
            printStore("code signing", signing);
            System.out.println("manufacturer: " + names(signing.listRoots("manufacturer")) + "; operator: "
                    + names(signing.listRoots("operator")));

            String[] issuers = {"wim", "server", "operator", "flag_off", "flag_on"};
            for (int i = 0; i < issuers.length; i++) {
                X509Certificate cert = leaf(issuers[i]);
                System.out.println("leaf under " + issuers[i] + ": SSL " + verdict(cert, ssl) + ", code signing "
                        + verdict(cert, signing));
            }
            X509Certificate operatorLeaf = leaf("operator");
            Vector chain = new Vector();
            chain.addElement(operatorLeaf);
            X509Certificate operatorRoot = X509Certificate.verify(chain, -1, -1, signing);
            System.out.println("operator root: public key hash as host's "
                    + signing.pubKeyHashOf(operatorRoot).equals(publicKeyHash.get("operator"))
                    + "; a leaf is no root: " + signing.domainOf(operatorLeaf) + " " + signing.keyHashOf(operatorLeaf)
                    + " " + signing.pubKeyHashOf(operatorLeaf));
            System.out.println("signer label: operator " + RootStore.signerLabel("operator", operatorLeaf, operatorRoot)
                    + "; manufacturer " + RootStore.signerLabel("manufacturer", operatorLeaf, operatorRoot)
                    + "; trusted " + RootStore.signerLabel("trusted", operatorLeaf, operatorRoot));
            RootEntry maker = entry(signing, "maker_two");
            System.out.println("entry: " + signing.entryLabel(maker) + " in " + signing.entryDomain(maker));

            checkRoots(signing);
            flagsOf(signing, "flag_off");
            flagsOf(signing, "flag_on");
            flagsOf(signing, "wim");

            // The settings screen's changes, saved and read back by a new store.
            printFlags("flags read");
            signing.setEntryFlag(entry(signing, "wim"), false, false);
            signing.setEntryFlag(entry(signing, "flag_on"), true, false);
            signing.setEntryFlag(entry(signing, "flag_off"), false, true);
            signing.saveFlags();
            printFlags("flags saved");
            RootStore again = RootStore.build(RootStore.CODE_SIGNING);
            for (int i = 0; i < issuers.length; i++) {
                System.out.println("after saving, leaf under " + issuers[i] + ": " + verdict(leaf(issuers[i]), again));
            }
            System.out.println("after saving, checkRoot wim " + again.checkRoot(null, hash("wim"), "trusted")
                    + ", flag_off " + again.checkRoot(null, hash("flag_off"), "trusted"));

            // "-domain" gives every root its domain: device roots no map names too.
            CommandState state = new CommandState();
            state.domain = "operator";
            CommandState saved = Main.commandState;
            Main.commandState = state;
            try {
                System.out.println("with -domain operator: " + names(RootStore.build(RootStore.CODE_SIGNING)
                        .listRoots("operator")));
            } finally {
                Main.commandState = saved;
            }
        } catch (Exception e) {
            System.out.println("failed: " + e);
            e.printStackTrace();
        }
    }
}
