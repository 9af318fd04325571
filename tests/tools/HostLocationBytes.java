import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;

// The bytes of the host JVM's writeUTF for the install-location text that
// InstallLocationTexts writes: its "file bytes:" line must be this one.
public class HostLocationBytes {
    public static void main(String[] args) throws Exception {
        String text = "name=Caf\u00e9 \u0000, url=http://h/\u20ac\nname=Two, url=http://h/b\n";
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        new DataOutputStream(bytes).writeUTF(text);
        StringBuilder hex = new StringBuilder("file bytes:");
        for (byte b : bytes.toByteArray()) {
            hex.append(String.format(" %02x", b & 0xFF));
        }
        System.out.println(hex);
    }
}
