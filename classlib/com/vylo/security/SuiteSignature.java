package com.vylo.security;

import com.vylo.ams.InstallException;
import com.vylo.ams.InstallRequest;
import com.vylo.crypto.CryptoFailure;
import com.vylo.crypto.RsaKey;
import com.vylo.crypto.RsaSignature;
import com.vylo.crypto.Signature;
import com.vylo.util.Base64;
import java.io.IOException;
import java.io.InputStream;
import java.util.Vector;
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
    // A certificate of the chain is expired or not yet valid.
    static final int OUTSIDE_VALIDITY = 11;
    // The root of the chain is expired.
    static final int ROOT_EXPIRED = 57;

    private static final int CHUNK = 1024;
    private static final int DIGITAL_SIGNATURE = 1;

    private SuiteSignature() {
    }

    // One certificate of a descriptor's chain; IOException when malformed.
    public static X509Certificate parseCertificate(byte[] bytes, int offset, int length) throws IOException {
        return X509Certificate.parse(bytes, offset, length);
    }

    // chain: the signer's certificate first, each one followed by its issuer.
    // The signer (the chain's first certificate) when the chain leads to a
    // code-signing root, with the signer, the root and the root's domain
    // and hashes written into request. null when no root is known for the
    // chain: its issuer's name is then left in request.signatureErrors.
    public static X509Certificate domainOf(Vector chain, InstallRequest request) throws InstallException {
        if (request.signatureErrors == null) {
            request.signatureErrors = new StringBuffer();
        }
        request.signatureErrors.setLength(0);
        try {
            RootStore store = RootStore.forCodeSigning();
            X509Certificate root = X509Certificate.verify(chain, DIGITAL_SIGNATURE, RootStore.CODE_SIGNING, store);
            X509Certificate signer = (X509Certificate) chain.elementAt(0);
            request.signatureErrors.append(root.getSubject());
            request.signer = signer.getSubject();
            request.signerIssuer = signer.getIssuer();
            request.signerSerial = signer.getSerialNumber();
            request.signerAuthority = root.getSubject();
            request.domain = store.domainOf(root);
            request.rootCertHash = store.keyHashOf(root);
            request.rootKeyHash = store.pubKeyHashOf(root);
            request.signingInfo = RootStore.signerLabel(request.domain, signer, root);
            return signer;
        } catch (CertificateException e) {
            X509Certificate cert = (X509Certificate) e.getCertificate();
            switch (e.getReason()) {
                case CertificateException.EXPIRED:
                case CertificateException.NOT_YET_VALID:
                    throw new InstallException(OUTSIDE_VALIDITY, cert.getSubject());
                case CertificateException.ROOT_CA_EXPIRED:
                    throw new InstallException(ROOT_EXPIRED, cert.getIssuer());
                case CertificateException.UNRECOGNIZED_ISSUER:
                    request.signatureErrors.append(cert.getIssuer());
                    return null;
                default:
                    throw new InstallException(BAD_CERTIFICATE, cert.getSubject());
            }
        }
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
