import java.math.BigInteger;
import java.security.MessageDigest;
import javax.crypto.Cipher;
import javax.crypto.spec.SecretKeySpec;

// The host JVM's answers for tests/java-programs/CryptoAgainstHost: the same
// seeded inputs through MessageDigest, the ARCFOUR cipher and
// BigInteger.modPow, printed in the same lines.
public final class HostCrypto {
    private static int dataSeed = 20061;

    private static int nextData() {
        dataSeed = dataSeed * 1103515245 + 12345;
        return dataSeed >>> 8;
    }

    private static byte[] randomBytes(int n) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            b[i] = (byte) nextData();
        }
        return b;
    }

    private static String hex(byte[] b) {
        StringBuilder s = new StringBuilder();
        for (byte x : b) {
            s.append(String.format("%02X", x & 0xff));
        }
        return s.toString();
    }

    public static void main(String[] args) throws Exception {
        StringBuilder out = new StringBuilder();
        for (String name : new String[] {"MD2", "MD5", "SHA-1"}) {
            for (int c = 0; c < 30; c++) {
                int length = c == 29 ? 5000 : nextData() % 300;
                String digest = hex(MessageDigest.getInstance(name).digest(randomBytes(length)));
                out.append(name).append(' ').append(length).append(' ').append(digest).append('\n');
                // The program's clone, taken mid-message, ends on the same digest.
                out.append("  clone ").append(digest).append('\n');
            }
        }
        for (int c = 0; c < 20; c++) {
            int keyLength = 5 + nextData() % 28;
            byte[] key = randomBytes(keyLength);
            int length = nextData() % 120;
            byte[] data = randomBytes(length);
            Cipher rc4 = Cipher.getInstance("ARCFOUR");
            rc4.init(Cipher.ENCRYPT_MODE, new SecretKeySpec(key, "ARCFOUR"));
            String text = hex(rc4.doFinal(data));
            out.append("RC4 ").append(keyLength).append(' ').append(text).append('\n');
            out.append("  again ").append(text).append('\n');
        }
        for (int c = 0; c < 24; c++) {
            int k = 8 * (1 + nextData() % (c < 20 ? 16 : 32));
            byte[] modulus = randomBytes(k);
            modulus[0] |= (byte) 0x80;
            modulus[k - 1] |= 1;
            byte[] exponent = randomBytes(1 + nextData() % k);
            byte[] base = randomBytes(k);
            base[0] &= 0x7f;
            BigInteger r = new BigInteger(1, base).modPow(new BigInteger(1, exponent), new BigInteger(1, modulus));
            byte[] bytes = r.toByteArray();
            byte[] fixed = new byte[k];
            int n = Math.min(bytes.length, k);
            System.arraycopy(bytes, bytes.length - n, fixed, k - n, n);
            out.append("modPow ").append(k * 8).append(' ').append(exponent.length * 8).append(' ')
                    .append(hex(fixed)).append('\n');
        }
        System.out.print(out);
    }
}
