package com.vylo.crypto;

// An RSA public or private key: the modulus, right-aligned in the key's
// byte length, and the exponent as given.
public final class RsaKey implements AsymmetricKey {
    // A longer public exponent only makes verification slow: keys from
    // servers and certificates arrive before anything is trusted.
    private static final int LONGEST_PUBLIC_EXPONENT = 8;

    private byte type;
    private short size;
    private boolean initialized;
    private byte[] exponent;
    private byte[] modulus;

    RsaKey(int type, int size) {
        init(type, size);
    }

    private void init(int type, int size) {
        this.type = (byte) type;
        this.size = (short) size;
        initialized = false;
        exponent = null;
        modulus = null;
    }

    public int getType() {
        return type;
    }

    // Rounded up to whole 64-bit words; every byte length of the key follows it.
    public int getSize() {
        return (size + 63) / 64 * 64;
    }

    private int byteLength() {
        return getSize() / 8;
    }

    // The length of an RSA block under this key: the modulus's length in
    // bytes, whatever the size rounding (a 1000-bit modulus has 125-byte
    // blocks, not 128).
    public int blockLength() {
        if (modulus == null) {
            return byteLength();
        }
        int first = 0;
        while (first < modulus.length && modulus[first] == 0) {
            first++;
        }
        return modulus.length - first;
    }

    // Leading zero bytes of a modulus field do not count against the size.
    public void setModulus(byte[] source, int offset, int length) throws CryptoFailure {
        checkRange(source, offset, length);
        while (length > 0 && source[offset] == 0) {
            offset++;
            length--;
        }
        int k = byteLength();
        if (length > k) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
        }
        byte[] value = new byte[k];
        System.arraycopy(source, offset, value, k - length, length);
        modulus = value;
        initialized = exponent != null;
    }

    public void setExponent(byte[] source, int offset, int length) throws CryptoFailure {
        checkRange(source, offset, length);
        int significant = length;
        for (int i = offset; significant > 0 && source[i] == 0; i++) {
            significant--;
        }
        if (length > byteLength() || (type == RSA_PUBLIC && significant > LONGEST_PUBLIC_EXPONENT)) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
        }
        byte[] value = new byte[length];
        System.arraycopy(source, offset, value, 0, length);
        exponent = value;
        initialized = modulus != null;
    }

    // The length copied, 0 when not initialised or not fitting behind offset.
    public int getModulus(byte[] target, int offset) {
        return copyOut(modulus, target, offset);
    }

    public int getExponent(byte[] target, int offset) {
        return copyOut(exponent, target, offset);
    }

    private int copyOut(byte[] value, byte[] target, int offset) {
        if (!initialized || offset < 0 || offset > target.length - value.length) {
            return 0;
        }
        System.arraycopy(value, 0, target, offset, value.length);
        return value.length;
    }

    private static void checkRange(byte[] source, int offset, int length) throws CryptoFailure {
        if (source == null || offset < 0 || length < 0 || offset > source.length - length) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
        }
    }

    // A private key's exponent is never shown.
    public String toString() {
        boolean isPublic = type == RSA_PUBLIC;
        return "[" + getSize() + "-bit RSA " + (isPublic ? "Public" : "Private") + " key, Exponent: 0x"
                + (isPublic ? Bytes.toHex(exponent) : "") + ",  Modulus: 0x" + Bytes.toHex(modulus) + "]";
    }
}
