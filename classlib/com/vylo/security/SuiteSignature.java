package com.vylo.security;

import com.vylo.ams.InstallException;
import com.vylo.crypto.CryptoFailure;
import com.vylo.crypto.RsaKey;
import com.vylo.crypto.RsaSignature;
import com.vylo.crypto.Signature;
import com.vylo.util.Base64;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.pki.CertificateException;

// The installer's checks of a signed suite: the certificates of the
// descriptor and the RSA SHA-1 signature of the whole archive. Failures
// are InstallExceptions with the installer's reason codes.
public final class SuiteSignature {
    // A certificate refused, or a signer key of a type not handled.
    static final int BAD_CERTIFICATE = 7;
    // The signature attribute is not Base64.
    static final int BAD_SIGNATURE_TEXT = 8;
    // The archive signature does not verify.
    static final int BAD_SIGNATURE = 9;

    private static final int CHUNK = 1024;

    private SuiteSignature() {
    }

    // One certificate of a descriptor's chain; IOException when malformed.
    public static X509Certificate parseCertificate(byte[] bytes, int offset, int length) throws IOException {
        return X509Certificate.parse(bytes, offset, length);
    }

    // Returns only when signatureText is the signer's signature of all the
    // bytes of jar; reads jar to its end.
    public static void verifyJar(InputStream jar, String signatureText, X509Certificate signer) throws IOException {
        RsaKey key;
        try {
            key = signer.getPublicKey();
        } catch (CertificateException e) {
            throw new InstallException(BAD_CERTIFICATE);
        }
        byte[] signature;
        try {
            if (signatureText == null) {
                throw new IOException();
            }
            signature = Base64.decode(signatureText);
        } catch (IOException e) {
            throw new InstallException(BAD_SIGNATURE_TEXT);
        }
        boolean good;
        try {
            RsaSignature verifier = (RsaSignature) Signature.getInstance(Signature.RSA_SHA1);
            verifier.initKey(key, RsaSignature.MODE_VERIFY);
            byte[] buffer = new byte[CHUNK];
            int n;
            while ((n = jar.read(buffer, 0, CHUNK)) != -1) {
                verifier.update(buffer, 0, n);
            }
            good = verifier.verify(buffer, 0, 0, signature, 0, signature.length);
        } catch (CryptoFailure e) {
            good = false;
        }
        if (!good) {
            throw new InstallException(BAD_SIGNATURE);
        }
    }
}
