import com.vylo.crypto.Bytes;
import com.vylo.crypto.Cipher;
import com.vylo.crypto.CryptoFailure;
import com.vylo.crypto.Digest;
import com.vylo.crypto.Key;
import com.vylo.crypto.KeyFactory;
import com.vylo.crypto.PseudoRandom;
import com.vylo.crypto.RsaKey;
import com.vylo.crypto.RsaSignature;
import com.vylo.crypto.SecretKey;
import com.vylo.crypto.Signature;

// The edge cases of the digests, keys, ciphers, signatures, random source
// and byte utilities, one line each: what the call returned or threw.
public class CryptoEdgeCases implements Runnable {
    interface Case {
        String run() throws Exception;
    }

    private static byte[] ascii(String s) {
        byte[] b = new byte[s.length()];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) s.charAt(i);
        }
        return b;
    }

    private static String finish(Digest d, byte[] data, int offset, int length) {
        byte[] out = new byte[d.getDigestLength()];
        d.digest(data, offset, length, out, 0);
        return Bytes.toHex(out);
    }

    private static SecretKey secret(int bits, byte[] bytes) throws CryptoFailure {
        SecretKey key = (SecretKey) KeyFactory.create(Key.SECRET, bits);
        key.setKey(bytes, 0);
        return key;
    }

    private static final String[] NAMES = {
        "MD5 of nothing right after construction",
        "SHA-1 of nothing right after construction",
        "MD2 of nothing right after construction",
        "second of two SHA-1 digests in a row",
        "a digest then more updates starts a new message",
        "clone after updates, both finished alike",
        "update of 0 bytes from a null array",
        "update of 1 byte at the array's length",
        "update at a negative offset",
        "update whose end overflows",
        "SHA-1 into 19 bytes, then into 20",
        "Digest.getInstance(4)",
        "Cipher.getInstance(1)",
        "RC4 doFinal twice over the same input",
        "RC4 update twice continues the key stream",
        "RC4 with a key of 0 bits",
        "RC4 with an RSA key",
        "RC4 in mode 3",
        "RC4 update before init",
        "RC4 update of a negative length",
        "RC4 update past the output's end",
        "512-bit moduli of 65 bytes (leading 0) and 64 bytes",
        "sizes of 512-, 520- and 1000-bit RSA keys",
        "modulus of 65 significant bytes for a 512-bit key",
        "public exponent of 9 bytes, then 8",
        "private exponent of 64 bytes",
        "KeyFactory.create RSA of 8192 and 8193 bits",
        "KeyFactory.create of type 4",
        "getModulus before the exponent is set, and when not fitting",
        "texts of a public, a private and a secret key",
        "RSA update without init",
        "Signature.getInstance(3)",
        "RsaSignature update without a key",
        "RsaSignature initKey for signing with a public key",
        "RsaSignature verify in sign mode",
        "16 random bytes, then 16 more",
        "PseudoRandom.getInstance(3)",
        "toHexColonString of 0A FF, of 00, toHex of 0A FF, of null",
        "toHexColonString of a negative length",
        "rangeEquals one byte past either end, and exactly",
        "fromLong of 0x0102030405060708 and -2",
        "CryptoFailure messages of reasons 1 to 6 and 9",
    };

    private final Case[] cases = {
        new Case() {
            public String run() throws Exception {
                return finish(Digest.getInstance(Digest.MD5), null, 0, 0);
            }
        },
        new Case() {
            public String run() throws Exception {
                return finish(Digest.getInstance(Digest.SHA1), null, 0, 0);
            }
        },
        new Case() {
            public String run() throws Exception {
                return finish(Digest.getInstance(Digest.MD2), null, 0, 0);
            }
        },
        new Case() {
            public String run() throws Exception {
                Digest d = Digest.getInstance(Digest.SHA1);
                finish(d, ascii("abc"), 0, 3);
                return finish(d, null, 0, 0);
            }
        },
        new Case() {
            public String run() throws Exception {
                Digest d = Digest.getInstance(Digest.MD5);
                d.update(ascii("xyz"), 0, 3);
                finish(d, null, 0, 0);
                d.update(ascii("ab"), 0, 2);
                return finish(d, ascii("c"), 0, 1);
            }
        },
        new Case() {
            public String run() throws Exception {
                Digest d = Digest.getInstance(Digest.SHA1);
                d.update(ascii("ab"), 0, 2);
                Digest copy = d.clone();
                return finish(d, ascii("c"), 0, 1) + " " + finish(copy, ascii("c"), 0, 1);
            }
        },
        new Case() {
            public String run() throws Exception {
                Digest d = Digest.getInstance(Digest.MD5);
                d.update(null, 5, 0);
                return finish(d, null, 0, 0);
            }
        },
        new Case() {
            public String run() throws Exception {
                Digest.getInstance(Digest.MD5).update(new byte[4], 4, 1);
                return "no exception";
            }
        },
        new Case() {
            public String run() throws Exception {
                Digest.getInstance(Digest.MD2).update(new byte[4], -1, 2);
                return "no exception";
            }
        },
        new Case() {
            public String run() throws Exception {
                Digest.getInstance(Digest.SHA1).update(new byte[4], 2, 0x7fffffff);
                return "no exception";
            }
        },
        new Case() {
            public String run() throws Exception {
                Digest d = Digest.getInstance(Digest.SHA1);
                d.update(ascii("ab"), 0, 2);
                String first;
                try {
                    d.digest(ascii("c"), 0, 1, new byte[21], 2);
                    first = "no exception";
                } catch (ArrayIndexOutOfBoundsException e) {
                    first = "ArrayIndexOutOfBoundsException";
                }
                return first + ", then " + finish(d, ascii("c"), 0, 1);
            }
        },
        new Case() {
            public String run() throws Exception {
                return String.valueOf(Digest.getInstance(4));
            }
        },
        new Case() {
            public String run() throws Exception {
                return String.valueOf(Cipher.getInstance(1));
            }
        },
        new Case() {
            public String run() throws Exception {
                Cipher rc4 = Cipher.getInstance(Cipher.RC4);
                rc4.init(secret(40, new byte[] {1, 2, 3, 4, 5}), Cipher.MODE_ENCRYPT);
                byte[] a = new byte[8];
                byte[] b = new byte[8];
                rc4.doFinal(new byte[8], 0, 8, a, 0);
                rc4.doFinal(new byte[8], 0, 8, b, 0);
                return Bytes.toHex(a) + " " + Bytes.toHex(b);
            }
        },
        new Case() {
            public String run() throws Exception {
                Cipher rc4 = Cipher.getInstance(Cipher.RC4);
                rc4.init(secret(40, new byte[] {1, 2, 3, 4, 5}), Cipher.MODE_DECRYPT);
                byte[] a = new byte[8];
                byte[] b = new byte[8];
                rc4.update(new byte[8], 0, 8, a, 0);
                rc4.update(new byte[8], 0, 8, b, 0);
                return Bytes.toHex(a) + " " + Bytes.toHex(b);
            }
        },
        new Case() {
            public String run() throws Exception {
                Cipher.getInstance(Cipher.RC4).init(secret(0, new byte[0]), Cipher.MODE_ENCRYPT);
                return "accepted";
            }
        },
        new Case() {
            public String run() throws Exception {
                Cipher.getInstance(Cipher.RC4).init(KeyFactory.create(Key.RSA_PUBLIC, 512), Cipher.MODE_ENCRYPT);
                return "accepted";
            }
        },
        new Case() {
            public String run() throws Exception {
                Cipher.getInstance(Cipher.RC4).init(secret(8, new byte[] {9}), 3);
                return "accepted";
            }
        },
        new Case() {
            public String run() throws Exception {
                return String.valueOf(Cipher.getInstance(Cipher.RC4).update(new byte[4], 0, 4, new byte[4], 0));
            }
        },
        new Case() {
            public String run() throws Exception {
                Cipher rc4 = Cipher.getInstance(Cipher.RC4);
                rc4.init(secret(8, new byte[] {9}), Cipher.MODE_ENCRYPT);
                return String.valueOf(rc4.update(new byte[4], 0, -1, new byte[4], 0));
            }
        },
        new Case() {
            public String run() throws Exception {
                Cipher rc4 = Cipher.getInstance(Cipher.RC4);
                rc4.init(secret(8, new byte[] {9}), Cipher.MODE_ENCRYPT);
                return String.valueOf(rc4.update(new byte[4], 0, 4, new byte[4], 1));
            }
        },
        new Case() {
            public String run() throws Exception {
                byte[] field = new byte[65];
                for (int i = 1; i < 65; i++) {
                    field[i] = (byte) (i * 3);
                }
                RsaKey a = (RsaKey) KeyFactory.create(Key.RSA_PUBLIC, 512);
                RsaKey b = (RsaKey) KeyFactory.create(Key.RSA_PUBLIC, 512);
                a.setExponent(new byte[] {3}, 0, 1);
                b.setExponent(new byte[] {3}, 0, 1);
                a.setModulus(field, 0, 65);
                b.setModulus(field, 1, 64);
                byte[] ma = new byte[64];
                byte[] mb = new byte[64];
                return a.getModulus(ma, 0) + " " + b.getModulus(mb, 0) + " "
                        + Bytes.rangeEquals(ma, 0, mb, 0, 64);
            }
        },
        new Case() {
            public String run() throws Exception {
                return KeyFactory.create(Key.RSA_PUBLIC, 512).getSize() + " "
                        + KeyFactory.create(Key.RSA_PRIVATE, 520).getSize() + " "
                        + KeyFactory.create(Key.RSA_PUBLIC, 1000).getSize();
            }
        },
        new Case() {
            public String run() throws Exception {
                byte[] field = new byte[65];
                field[0] = 1;
                ((RsaKey) KeyFactory.create(Key.RSA_PUBLIC, 512)).setModulus(field, 0, 65);
                return "accepted";
            }
        },
        new Case() {
            public String run() throws Exception {
                RsaKey key = (RsaKey) KeyFactory.create(Key.RSA_PUBLIC, 1024);
                String first;
                try {
                    key.setExponent(new byte[] {1, 0, 0, 0, 0, 0, 0, 0, 1}, 0, 9);
                    first = "accepted";
                } catch (CryptoFailure e) {
                    first = "CryptoFailure " + e.getReason();
                }
                key.setExponent(new byte[] {0, 1, 0, 0, 0, 0, 0, 0, 0, 1}, 0, 10);
                return first + ", then accepted";
            }
        },
        new Case() {
            public String run() throws Exception {
                RsaKey key = (RsaKey) KeyFactory.create(Key.RSA_PRIVATE, 512);
                byte[] d = new byte[64];
                d[0] = 1;
                key.setExponent(d, 0, 64);
                return "accepted";
            }
        },
        new Case() {
            public String run() throws Exception {
                String first = String.valueOf(KeyFactory.create(Key.RSA_PUBLIC, 8192).getSize());
                try {
                    KeyFactory.create(Key.RSA_PUBLIC, 8193);
                    return first + ", then accepted";
                } catch (CryptoFailure e) {
                    return first + ", then CryptoFailure " + e.getReason();
                }
            }
        },
        new Case() {
            public String run() throws Exception {
                return String.valueOf(KeyFactory.create(4, 128));
            }
        },
        new Case() {
            public String run() throws Exception {
                RsaKey key = (RsaKey) KeyFactory.create(Key.RSA_PUBLIC, 64);
                key.setModulus(new byte[] {1, 2, 3}, 0, 3);
                int before = key.getModulus(new byte[8], 0);
                key.setExponent(new byte[] {3}, 0, 1);
                return before + " " + key.getModulus(new byte[8], 1) + " " + key.getModulus(new byte[9], 1);
            }
        },
        new Case() {
            public String run() throws Exception {
                RsaKey pub = (RsaKey) KeyFactory.create(Key.RSA_PUBLIC, 64);
                pub.setModulus(new byte[] {(byte) 0xc1, 2, 3}, 0, 3);
                pub.setExponent(new byte[] {1, 0, 1}, 0, 3);
                RsaKey priv = (RsaKey) KeyFactory.create(Key.RSA_PRIVATE, 64);
                priv.setModulus(new byte[] {(byte) 0xc1, 2, 3}, 0, 3);
                priv.setExponent(new byte[] {0x55, 0x66}, 0, 2);
                return pub + " " + priv + " " + secret(40, new byte[] {1, 2, 3, 4, 5});
            }
        },
        new Case() {
            public String run() throws Exception {
                return String.valueOf(Cipher.getInstance(Cipher.RSA).update(new byte[8], 0, 8, new byte[8], 0));
            }
        },
        new Case() {
            public String run() throws Exception {
                return String.valueOf(Signature.getInstance(3));
            }
        },
        new Case() {
            public String run() throws Exception {
                ((RsaSignature) Signature.getInstance(Signature.RSA_SHA1)).update(new byte[2], 0, 2);
                return "accepted";
            }
        },
        new Case() {
            public String run() throws Exception {
                RsaSignature s = (RsaSignature) Signature.getInstance(Signature.RSA_MD5);
                s.initKey(KeyFactory.create(Key.RSA_PUBLIC, 512), RsaSignature.MODE_SIGN);
                return "accepted";
            }
        },
        new Case() {
            public String run() throws Exception {
                RsaSignature s = (RsaSignature) Signature.getInstance(Signature.RSA_MD5);
                s.initKey(KeyFactory.create(Key.RSA_PRIVATE, 512), RsaSignature.MODE_SIGN);
                return String.valueOf(s.verify(new byte[2], 0, 2, new byte[64], 0, 64));
            }
        },
        new Case() {
            public String run() throws Exception {
                PseudoRandom random = PseudoRandom.getInstance(2);
                byte[] a = new byte[16];
                byte[] b = new byte[16];
                random.nextBytes(a, 0, 16);
                random.nextBytes(b, 0, 16);
                return Bytes.rangeEquals(a, 0, b, 0, 16) ? "the same" : "different";
            }
        },
        new Case() {
            public String run() throws Exception {
                return String.valueOf(PseudoRandom.getInstance(3));
            }
        },
        new Case() {
            public String run() throws Exception {
                byte[] b = {0x0a, (byte) 0xff};
                return Bytes.toHexColonString(b, 0, 2) + " " + Bytes.toHexColonString(new byte[1], 0, 1) + " "
                        + Bytes.toHex(b) + " [" + Bytes.toHex(null) + "] [" + Bytes.toHexColonString(null, 0, 3)
                        + "]";
            }
        },
        new Case() {
            public String run() throws Exception {
                return Bytes.toHexColonString(new byte[4], 0, -1);
            }
        },
        new Case() {
            public String run() throws Exception {
                byte[] a = {1, 2, 3};
                byte[] b = {0, 1, 2, 3};
                return Bytes.rangeEquals(a, 1, b, 2, 3) + " " + Bytes.rangeEquals(a, 0, b, 2, 3) + " "
                        + Bytes.rangeEquals(a, 0, b, 1, 3);
            }
        },
        new Case() {
            public String run() throws Exception {
                return Bytes.toHex(Bytes.fromLong(0x0102030405060708L)) + " " + Bytes.toHex(Bytes.fromLong(-2));
            }
        },
        new Case() {
            public String run() throws Exception {
                StringBuffer out = new StringBuffer();
                int[] reasons = {1, 2, 3, 4, 5, 6, 9};
                for (int i = 0; i < reasons.length; i++) {
                    out.append('[').append(new CryptoFailure(reasons[i]).getMessage()).append(']');
                }
                return out.toString();
            }
        },
    };

    public void run() {
        for (int i = 0; i < cases.length; i++) {
            String result;
            try {
                result = cases[i].run();
            } catch (CryptoFailure e) {
                result = "CryptoFailure " + e.getReason() + " \"" + e.getMessage() + "\"";
            } catch (Exception e) {
                String name = e.getClass().getName();
                result = name.substring(name.lastIndexOf('.') + 1) + (e.getMessage() == null ? "" : ": " + e.getMessage());
            }
            System.out.println(NAMES[i] + ": " + result);
        }
    }
}
