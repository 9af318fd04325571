package com.vylo.security;

// One trusted root: its certificate and what the stores know of it. The
// trusted-root sources make an entry holding only the encoded bytes; the
// store that accepts it fills in the rest. The platform store's native
// writes der and source, so the field order is the native's layout.
public final class RootEntry {
    public static final int DEVICE = 0;
    public static final int SIM_WIM = 1;
    // The SIM's DF directory, and the platform store.
    public static final int SIM_DF = 2;

    X509Certificate certificate;
    // The protection domain whose rights suites signed under it get.
    String domain;
    // Base64 of the certificate's public key hash; operator roots only.
    String publicKeyHash;
    // Base64 of the SHA-1 of the whole encoding: the root's identity in the
    // domain maps, in "certs.dat" and in signed suites' registry entries.
    String keyHash;
    // Dropped once the certificate is parsed.
    byte[] der;
    int origin;
    int reserved;
    // Where the bytes came from, for messages: a path or a platform store name.
    String source;

    public RootEntry(byte[] der, int origin, int reserved) {
        this.der = der;
        this.origin = origin;
        this.reserved = reserved;
    }

    public X509Certificate getCertificate() {
        return certificate;
    }

    public String getDomain() {
        return domain;
    }

    public String getKeyHash() {
        return keyHash;
    }

    public String getPublicKeyHash() {
        return publicKeyHash;
    }

    public int getOrigin() {
        return origin;
    }

    public String getSource() {
        return source;
    }
}
