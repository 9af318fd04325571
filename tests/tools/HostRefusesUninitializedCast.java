import java.nio.file.Files;
import java.nio.file.Paths;

// Defines a class file whose `dup; invokespecial <init>` after a `new` is
// patched into `checkcast; nop`, and reports whether the host JVM's verifier
// refuses it.
public class HostRefusesUninitializedCast {
    public static void main(String[] args) throws Exception {
        byte[] b = Files.readAllBytes(Paths.get(args[0]));
        int at = 3;
        while (!((b[at - 3] & 0xff) == 0xbb && (b[at] & 0xff) == 0x59 && (b[at + 1] & 0xff) == 0xb7)) at++;
        b[at] = (byte) 0xc0;
        b[at + 1] = b[at - 2];
        b[at + 2] = b[at - 1];
        b[at + 3] = 0;
        final byte[] patched = b;
        ClassLoader loader = new ClassLoader() {
            protected Class<?> findClass(String name) {
                return defineClass(name, patched, 0, patched.length);
            }
        };
        try {
            Class<?> c = loader.loadClass(args[1]);
            c.getMethod("make").invoke(null);
            System.out.println("accepted");
        } catch (VerifyError e) {
            System.out.println("refused: " + e.getMessage().split("\n")[0]);
        }
    }
}
