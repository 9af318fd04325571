package com.vylo.crypto;

// Creates empty keys by type and size.
public final class KeyFactory {
    // An RSA size beyond this only costs time: minutes of exponentiation for
    // a key a server sends before anything is trusted.
    public static final int LARGEST_RSA_SIZE = 8192;
    private static final int LARGEST_SECRET_SIZE = 32767;

    private KeyFactory() {
    }

    public static Key create(int type, int size) throws CryptoFailure {
        switch (type) {
            case Key.RSA_PUBLIC:
            case Key.RSA_PRIVATE:
                if (size <= 0 || size > LARGEST_RSA_SIZE) {
                    throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
                }
                return new RsaKey(type, size);
            case Key.SECRET:
                if (size < 0 || size > LARGEST_SECRET_SIZE) {
                    throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
                }
                return new SecretKey(size);
            default:
                throw new CryptoFailure(CryptoFailure.NO_SUCH_ALGORITHM);
        }
    }
}
