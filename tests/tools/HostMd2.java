import java.security.MessageDigest;

// The MD2 digest of standard input as raw bytes: the host's openssl has
// no MD2, the host JVM has. Usage: java HostMd2.java < DATA
public class HostMd2 {
    public static void main(String[] args) throws Exception {
        System.out.write(MessageDigest.getInstance("MD2").digest(System.in.readAllBytes()));
        System.out.flush();
    }
}
