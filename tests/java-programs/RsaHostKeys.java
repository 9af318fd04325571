import com.vylo.crypto.Bytes;
import com.vylo.crypto.Cipher;
import com.vylo.crypto.CryptoFailure;
import com.vylo.crypto.Digest;
import com.vylo.crypto.Key;
import com.vylo.crypto.KeyFactory;
import com.vylo.crypto.RsaKey;
import com.vylo.crypto.RsaSignature;
import com.vylo.crypto.Signature;
import com.vylo.io.NativeFile;
import java.io.IOException;
import java.io.InputStream;
import java.util.Hashtable;

// RSA with keys the host's openssl made for this run (tests/tools/
// make_rsa_cases.py writes them into the home as /rsa/cases.txt), of sizes
// whose blocks are and are not whole 64-bit words: encryption round trips,
// decryption of openssl's encryption and of good and broken blocks,
// openssl's signatures checked and made again, crafted encodings and
// forgeries. Prints only labels and results, never a key.
public class RsaHostKeys implements Runnable {
    private final Hashtable publicKeys = new Hashtable();
    private final Hashtable privateKeys = new Hashtable();

    // Without an allocation per byte: the heap's stress mode collects
    // before every allocation, and the keys run to 4096 bits.
    private static byte[] fromHex(String text) {
        int odd = text.length() % 2;
        byte[] out = new byte[(text.length() + odd) / 2];
        for (int i = 0; i < text.length(); i++) {
            int at = i + odd;
            out[at / 2] |= (byte) (Character.digit(text.charAt(i), 16) << (at % 2 == 0 ? 4 : 0));
        }
        return out;
    }

    private static String[] words(String line) {
        int count = 1;
        for (int i = 0; i < line.length(); i++) {
            if (line.charAt(i) == ' ') {
                count++;
            }
        }
        String[] out = new String[count];
        int start = 0;
        for (int w = 0; w < count; w++) {
            int end = line.indexOf(' ', start);
            out[w] = line.substring(start, end < 0 ? line.length() : end);
            start = end + 1;
        }
        return out;
    }

    private static String readAll(String path) throws IOException {
        InputStream in = NativeFile.open(path, 1).openInputStream();
        StringBuffer text = new StringBuffer();
        int c;
        while ((c = in.read()) != -1) {
            text.append((char) c);
        }
        in.close();
        return text.toString();
    }

    private static RsaKey key(int type, int bits, byte[] modulus, byte[] exponent) throws CryptoFailure {
        RsaKey key = (RsaKey) KeyFactory.create(type, bits);
        key.setModulus(modulus, 0, modulus.length);
        key.setExponent(exponent, 0, exponent.length);
        return key;
    }

    private static String outcome(CryptoFailure e) {
        return "CryptoFailure " + e.getReason();
    }

    // Encrypts n bytes under one key of the pair and decrypts under the other.
    private static String roundTrip(RsaKey encryptKey, RsaKey decryptKey, int n) {
        byte[] data = new byte[n];
        for (int i = 0; i < n; i++) {
            data[i] = (byte) (i * 11 + 1);
        }
        int room = encryptKey.getSize() / 8;
        try {
            Cipher encrypt = Cipher.getInstance(Cipher.RSA);
            encrypt.init(encryptKey, Cipher.MODE_ENCRYPT);
            byte[] block = new byte[room];
            int written = encrypt.doFinal(data, 0, n, block, 0);
            Cipher decrypt = Cipher.getInstance(Cipher.RSA);
            decrypt.init(decryptKey, Cipher.MODE_DECRYPT);
            byte[] back = new byte[room];
            int length = decrypt.doFinal(block, 0, written, back, 0);
            return written + " bytes out, " + length + " back, "
                    + (length == n && Bytes.rangeEquals(back, 0, data, 0, n) ? "the same" : "different");
        } catch (CryptoFailure e) {
            return outcome(e);
        }
    }

    public void run() {
        String[] lines;
        try {
            String text = readAll("/rsa/cases.txt");
            int count = 0;
            for (int i = 0; i < text.length(); i++) {
                if (text.charAt(i) == '\n') {
                    count++;
                }
            }
            lines = new String[count];
            int start = 0;
            for (int i = 0; i < count; i++) {
                int end = text.indexOf('\n', start);
                lines[i] = text.substring(start, end);
                start = end + 1;
            }
        } catch (IOException e) {
            System.out.println("no cases: " + e);
            return;
        }
        for (int i = 0; i < lines.length; i++) {
            String[] w = words(lines[i]);
            try {
                if (w[0].equals("key")) {
                    addKey(w);
                } else if (w[0].equals("dec")) {
                    decrypt(w);
                } else if (w[0].equals("sig")) {
                    verify(w);
                } else if (w[0].equals("sign")) {
                    sign(w);
                } else if (w[0].equals("sweep")) {
                    sweep(w);
                }
            } catch (CryptoFailure e) {
                System.out.println(w[1] + " line " + i + ": " + outcome(e));
            }
        }
        System.out.println("sweep of " + sweepSizes + " key sizes from " + sweepLeast + " to " + sweepMost
                + " bits: " + sweepVerified + " signatures verified, " + sweepRefused + " on another message refused");
    }

    private int sweepSizes;
    private int sweepLeast;
    private int sweepMost;
    private int sweepVerified;
    private int sweepRefused;

    // sweep BITS MODULUS DATA SIGNATURE: a key of exactly BITS bits and a
    // SHA-1 signature made outside; only a size that fails is named.
    private void sweep(String[] w) throws CryptoFailure {
        int bits = Integer.parseInt(w[1]);
        byte[] modulus = fromHex(w[2]);
        RsaKey key = key(Key.RSA_PUBLIC, bits, modulus, new byte[] {1, 0, 1});
        byte[] data = fromHex(w[3]);
        byte[] value = fromHex(w[4]);
        RsaSignature signature = (RsaSignature) Signature.getInstance(Signature.RSA_SHA1);
        signature.initKey(key, RsaSignature.MODE_VERIFY);
        boolean verified = signature.verify(data, 0, data.length, value, 0, value.length);
        boolean refused = !signature.verify(data, 0, data.length - 1, value, 0, value.length);
        sweepSizes++;
        sweepLeast = sweepSizes == 1 ? bits : Math.min(sweepLeast, bits);
        sweepMost = Math.max(sweepMost, bits);
        sweepVerified += verified ? 1 : 0;
        sweepRefused += refused ? 1 : 0;
        if (!verified || !refused) {
            System.out.println("sweep " + bits + " bits: " + (verified ? "verified" : "refused") + ", "
                    + (refused ? "refused" : "verified") + " on another message");
        }
    }

    private void addKey(String[] w) throws CryptoFailure {
        String name = w[1];
        int bits = Integer.parseInt(w[2]);
        byte[] modulus = fromHex(w[3]);
        RsaKey publicKey = key(Key.RSA_PUBLIC, bits, modulus, fromHex(w[4]));
        RsaKey privateKey = key(Key.RSA_PRIVATE, bits, modulus, fromHex(w[5]));
        publicKeys.put(name, publicKey);
        privateKeys.put(name, privateKey);
        int k = (bits + 7) / 8;
        System.out.println(name + ": public then private, k - 11 bytes: " + roundTrip(publicKey, privateKey, k - 11));
        System.out.println(name + ": private then public, k - 11 bytes: " + roundTrip(privateKey, publicKey, k - 11));
        System.out.println(name + ": public then private, k - 10 bytes: " + roundTrip(publicKey, privateKey, k - 10));
        System.out.println(name + ": private then public, 1 byte: " + roundTrip(privateKey, publicKey, 1));
    }

    private void decrypt(String[] w) throws CryptoFailure {
        RsaKey key = (RsaKey) privateKeys.get(w[1]);
        byte[] block = fromHex(w[2]);
        Cipher rsa = Cipher.getInstance(Cipher.RSA);
        rsa.init(key, Cipher.MODE_DECRYPT);
        byte[] out = new byte[block.length];
        String result;
        try {
            int n = rsa.doFinal(block, 0, block.length, out, 0);
            result = "\"" + new String(out, 0, n) + "\"";
        } catch (CryptoFailure e) {
            result = outcome(e);
        }
        System.out.println(w[1] + " decrypts " + w[3] + ": " + result);
    }

    // DigestInfo in front of each hash (RFC 8017, 9.2), by signature algorithm.
    private static final String[] DIGEST_INFO = {null, "3020300c06082a864886f70d020505000410",
                                                 "3021300906052b0e03021a05000414"};

    // A signature is the private key's block of type 1 around DigestInfo
    // and hash: it must come out as openssl made it, byte for byte.
    private void sign(String[] w) throws CryptoFailure {
        RsaKey key = (RsaKey) privateKeys.get(w[1]);
        int algorithm = Integer.parseInt(w[2]);
        byte[] data = fromHex(w[3]);
        Digest digest = Digest.getInstance(algorithm == Signature.RSA_MD5 ? Digest.MD5 : Digest.SHA1);
        byte[] info = fromHex(DIGEST_INFO[algorithm]);
        byte[] t = new byte[info.length + digest.getDigestLength()];
        System.arraycopy(info, 0, t, 0, info.length);
        digest.digest(data, 0, data.length, t, info.length);
        Cipher rsa = Cipher.getInstance(Cipher.RSA);
        rsa.init(key, Cipher.MODE_ENCRYPT);
        byte[] out = new byte[key.getSize() / 8];
        int n = rsa.doFinal(t, 0, t.length, out, 0);
        byte[] expected = fromHex(w[4]);
        boolean same = n == expected.length && Bytes.rangeEquals(out, 0, expected, 0, n);
        System.out.println(w[1] + " " + w[5] + " signature made here: " + n + " bytes, "
                + (same ? "as openssl's" : "not as openssl's"));
    }

    private void verify(String[] w) throws CryptoFailure {
        RsaKey key = (RsaKey) publicKeys.get(w[1]);
        RsaSignature signature = (RsaSignature) Signature.getInstance(Integer.parseInt(w[2]));
        signature.initKey(key, RsaSignature.MODE_VERIFY);
        byte[] data = fromHex(w[3]);
        byte[] value = fromHex(w[4]);
        // Offsets, so the ranges are honoured.
        byte[] padded = new byte[value.length + 3];
        System.arraycopy(value, 0, padded, 2, value.length);
        boolean ok = signature.verify(data, 0, data.length, padded, 2, value.length);
        System.out.println(w[1] + " " + w[6] + ": " + (ok ? "verified" : "refused")
                + (String.valueOf(ok).equals(w[5]) ? "" : " (the case file expects otherwise)"));
    }
}
