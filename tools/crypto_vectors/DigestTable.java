import java.security.MessageDigest;

// The host JVM's MD2, MD5 and SHA-1 of the messages of every length 0..200,
// message byte n of length L being (31 n + 7 L + 1) mod 256, one line each:
// algorithm, length, digest in hex.
public final class DigestTable {
    public static void main(String[] args) throws Exception {
        String[] names = {"MD2", "MD5", "SHA-1"};
        StringBuilder out = new StringBuilder();
        for (String name : names) {
            MessageDigest md = MessageDigest.getInstance(name);
            for (int length = 0; length <= 200; length++) {
                byte[] message = new byte[length];
                for (int n = 0; n < length; n++) {
                    message[n] = (byte) (31 * n + 7 * length + 1);
                }
                out.append(name).append(' ').append(length).append(' ');
                for (byte b : md.digest(message)) {
                    out.append(String.format("%02x", b & 0xff));
                }
                out.append('\n');
            }
        }
        System.out.print(out);
    }
}
