package com.vylo.crypto;

// A symmetric key: its bytes and its size in bits.
public final class SecretKey implements Key {
    private byte type;
    private short size;
    private boolean initialized;
    private byte[] key;

    SecretKey(int size) {
        init(size);
    }

    private void init(int size) {
        type = SECRET;
        this.size = (short) size;
        initialized = false;
        key = new byte[(size + 7) / 8];
    }

    public int getType() {
        return type;
    }

    public int getSize() {
        return size;
    }

    public boolean isInitialized() {
        return initialized;
    }

    // Takes the key's length in bytes from offset.
    public void setKey(byte[] source, int offset) throws CryptoFailure {
        if (source == null || offset < 0 || offset > source.length - key.length) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
        }
        System.arraycopy(source, offset, key, 0, key.length);
        initialized = true;
    }

    // The number of key bytes copied, 0 when not initialised or not fitting.
    public int getKey(byte[] target, int offset) {
        if (!initialized || offset < 0 || offset > target.length - key.length) {
            return 0;
        }
        System.arraycopy(key, 0, target, offset, key.length);
        return key.length;
    }

    // Never the key bytes.
    public String toString() {
        return "[" + size + "-bit secret key]";
    }
}
