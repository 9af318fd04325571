package com.vylo.crypto;

// Digests, RC4 and RSA exponentiation of seeded random inputs, printed in
// hex; tools/crypto_vectors/HostCrypto.java prints the same lines from the
// host JVM's MessageDigest, ARCFOUR cipher and BigInteger.modPow. The data
// comes from one generator, the cut points and clone moments from another,
// so the host needs only the first. In this package to reach RSA's
// exponentiation without its padding; run by the name CryptoAgainstHost.args gives.
public class CryptoAgainstHost implements Runnable {
    private int dataSeed = 20061;
    private int cutSeed = 1993;

    private int nextData() {
        dataSeed = dataSeed * 1103515245 + 12345;
        return dataSeed >>> 8;
    }

    private int nextCut(int bound) {
        cutSeed = cutSeed * 1103515245 + 12345;
        return (cutSeed >>> 8) % bound;
    }

    private byte[] randomBytes(int n) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            b[i] = (byte) nextData();
        }
        return b;
    }

    public void run() {
        try {
            digests();
            rc4();
            modPow();
        } catch (CryptoFailure e) {
            System.out.println("CryptoFailure " + e.getReason() + " " + e.getMessage());
        }
    }

    private void digests() throws CryptoFailure {
        int[] codes = {Digest.MD2, Digest.MD5, Digest.SHA1};
        String[] names = {"MD2", "MD5", "SHA-1"};
        for (int a = 0; a < codes.length; a++) {
            for (int c = 0; c < 30; c++) {
                int length = c == 29 ? 5000 : nextData() % 300;
                byte[] data = randomBytes(length);
                Digest d = Digest.getInstance(codes[a]);
                Digest clone = null;
                int cloneAt = 0;
                int at = 0;
                while (at < length && nextCut(4) != 0) {
                    int piece = nextCut(length - at + 1);
                    d.update(data, at, piece);
                    at += piece;
                    if (clone == null && nextCut(2) == 0) {
                        clone = d.clone();
                        cloneAt = at;
                    }
                }
                if (clone == null) {
                    clone = d.clone();
                    cloneAt = at;
                }
                byte[] out = new byte[d.getDigestLength()];
                d.digest(data, at, length - at, out, 0);
                System.out.println(names[a] + " " + length + " " + Bytes.toHex(out));
                // Finished with the rest at once, after the original went on.
                clone.digest(data, cloneAt, length - cloneAt, out, 0);
                System.out.println("  clone " + Bytes.toHex(out));
            }
        }
    }

    private void rc4() throws CryptoFailure {
        for (int c = 0; c < 20; c++) {
            int keyLength = 5 + nextData() % 28;
            byte[] keyBytes = randomBytes(keyLength);
            int length = nextData() % 120;
            byte[] data = randomBytes(length);
            SecretKey key = (SecretKey) KeyFactory.create(Key.SECRET, keyLength * 8);
            key.setKey(keyBytes, 0);
            Cipher rc4 = Cipher.getInstance(Cipher.RC4);
            rc4.init(key, Cipher.MODE_ENCRYPT);
            // Some pieces in place, the rest through doFinal.
            byte[] out = new byte[length];
            int at = 0;
            while (at < length && nextCut(3) != 0) {
                int piece = nextCut(length - at + 1);
                if (nextCut(2) == 0) {
                    System.arraycopy(data, at, out, at, piece);
                    rc4.update(out, at, piece, out, at);
                } else {
                    rc4.update(data, at, piece, out, at);
                }
                at += piece;
            }
            rc4.doFinal(data, at, length - at, out, at);
            System.out.println("RC4 " + keyLength + " " + Bytes.toHex(out));
            // doFinal starts the key stream afresh.
            byte[] again = new byte[length];
            rc4.doFinal(data, 0, length, again, 0);
            System.out.println("  again " + Bytes.toHex(again));
        }
    }

    private void modPow() throws CryptoFailure {
        for (int c = 0; c < 24; c++) {
            int k = 8 * (1 + nextData() % (c < 20 ? 16 : 32));
            byte[] modulus = randomBytes(k);
            modulus[0] |= (byte) 0x80;
            modulus[k - 1] |= 1;
            byte[] exponent = randomBytes(1 + nextData() % k);
            byte[] base = randomBytes(k);
            base[0] &= 0x7f;
            RsaKey key = (RsaKey) KeyFactory.create(Key.RSA_PRIVATE, k * 8);
            key.setModulus(modulus, 0, k);
            key.setExponent(exponent, 0, exponent.length);
            byte[] result = RsaCipher.modExp(key, base, 0, k);
            System.out.println("modPow " + (k * 8) + " " + (exponent.length * 8) + " " + Bytes.toHex(result));
        }
    }
}
