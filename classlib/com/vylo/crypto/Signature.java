package com.vylo.crypto;

// A signature check by algorithm code.
public abstract class Signature {
    public static final int RSA_MD5 = 1;
    public static final int RSA_SHA1 = 2;

    public static Signature getInstance(int algorithm) throws CryptoFailure {
        if (algorithm != RSA_MD5 && algorithm != RSA_SHA1) {
            throw new CryptoFailure(CryptoFailure.NO_SUCH_ALGORITHM);
        }
        return new RsaSignature(algorithm);
    }
}
