import java.io.FileInputStream;
import java.net.InetAddress;
import java.security.cert.CertificateFactory;
import java.security.cert.X509Certificate;
import java.util.ArrayList;
import java.util.Collection;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import javax.naming.ldap.LdapName;
import javax.naming.ldap.Rdn;
import javax.security.auth.x500.X500Principal;

// What the host JVM's CertificateFactory reads from DIR/NAME.der, one line
// per certificate in the form CertificateChains prints its own reading:
// name, version, serial, dates in milliseconds, subject and issuer texts
// (attributes in certificate order, label=escaped value, joined by ';') and
// the subjectAltName entries. Usage: java CertFieldsOnHost.java DIR NAME...
public class CertFieldsOnHost {
    private static final Map<String, String> LABELS = new HashMap<>();

    static {
        LABELS.put("2.5.4.4", "SN");
        LABELS.put("1.2.840.113549.1.9.1", "EmailAddress");
    }

    public static void main(String[] args) throws Exception {
        CertificateFactory factory = CertificateFactory.getInstance("X.509");
        for (int i = 1; i < args.length; i++) {
            X509Certificate cert;
            try (FileInputStream in = new FileInputStream(args[0] + "/" + args[i] + ".der")) {
                cert = (X509Certificate) factory.generateCertificate(in);
            }
            System.out.println(String.join("\t", args[i], Integer.toString(cert.getVersion()),
                    hexColon(cert.getSerialNumber().toByteArray()), Long.toString(cert.getNotBefore().getTime()),
                    Long.toString(cert.getNotAfter().getTime()), name(cert.getSubjectX500Principal()),
                    name(cert.getIssuerX500Principal()), altNames(cert.getSubjectAlternativeNames())));
        }
    }

    private static String name(X500Principal principal) throws Exception {
        List<String> parts = new ArrayList<>();
        // LdapName lists the RDNs from the last in the string, the first encoded.
        for (Rdn rdn : new LdapName(principal.getName(X500Principal.RFC2253, LABELS)).getRdns()) {
            parts.add(rdn.getType() + "=" + escape((String) rdn.getValue()));
        }
        return String.join(";", parts);
    }

    private static String altNames(Collection<List<?>> names) throws Exception {
        if (names == null) {
            return "";
        }
        List<String> parts = new ArrayList<>();
        for (List<?> entry : names) {
            int type = (Integer) entry.get(0);
            Object value = entry.get(1);
            if (type == 7) {
                value = hexColon(InetAddress.getByName((String) value).getAddress());
            }
            parts.add(type + ":" + value);
        }
        return String.join(";", parts);
    }

    private static String hexColon(byte[] bytes) {
        StringBuilder out = new StringBuilder();
        for (byte b : bytes) {
            if (out.length() > 0) {
                out.append(':');
            }
            out.append(String.format("%02X", b & 0xff));
        }
        return out.toString();
    }

    // The name texts' escaping: spaces trimmed, a leading '#' and the
    // separators behind a backslash, other characters by code in hex.
    private static String escape(String value) {
        if (value.isEmpty()) {
            return value;
        }
        StringBuilder out = new StringBuilder();
        String body = value;
        if (value.charAt(0) == '#') {
            out.append("\\#");
            body = value.substring(1);
        } else {
            body = body.replaceAll("^ +| +$", "");
        }
        for (char c : body.toCharArray()) {
            if (c < 0x20 || c > 0x7e) {
                String hex = String.format(c > 0xff ? "%04X" : "%02X", (int) c);
                out.append('\\').append(hex, 0, 2);
                if (hex.length() == 4) {
                    out.append('\\').append(hex, 2, 4);
                }
            } else {
                if ("\"+,;<=>\\".indexOf(c) >= 0) {
                    out.append('\\');
                }
                out.append(c);
            }
        }
        return out.toString();
    }
}
