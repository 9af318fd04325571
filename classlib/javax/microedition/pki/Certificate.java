package javax.microedition.pki;

// A certificate as the MIDP API shows it: names, dates and algorithm as text.
public interface Certificate {
    String getSubject();

    String getIssuer();

    String getType();

    String getVersion();

    String getSigAlgName();

    long getNotBefore();

    long getNotAfter();

    String getSerialNumber();
}
