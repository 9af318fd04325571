package com.vylo.security;

// One subjectAltName entry of a certificate, in a list that runs from the
// last entry of the certificate to the first.
public final class CertificateExtensions {
    public static final byte RFC822_NAME = 1;
    public static final byte DNS_NAME = 2;
    public static final byte URI = 6;

    // The GeneralName's context tag number.
    public final byte type;
    // A String for the three text types, the raw content bytes otherwise.
    public final Object value;
    public final CertificateExtensions next;

    CertificateExtensions(int type, Object value, CertificateExtensions next) {
        this.type = (byte) type;
        this.value = value;
        this.next = next;
    }

    static boolean isText(int type) {
        return type == RFC822_NAME || type == DNS_NAME || type == URI;
    }
}
