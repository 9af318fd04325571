import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.InputStream;

// The stream failures that carry no message here (the host JVM words
// several of them).
public class StreamExceptionTexts implements Runnable {
    private static final String[] CASES = {"InputStream.reset", "ByteArrayOutputStream(-1)",
        "writeUTF of 65538 bytes", "readUTF of 00 01 80", "readUTF of 00 01 C3", "readInt of 3 bytes",
        "readFully(b, 0, -1)", "InputStream.read(b, -1, 1)"};

    private static DataInputStream input(byte[] b) {
        return new DataInputStream(new ByteArrayInputStream(b));
    }

    private static void fail(int i) throws Exception {
        switch (i) {
        case 0:
            new InputStream() {
                public int read() {
                    return -1;
                }
            }.reset();
            break;
        case 1: new ByteArrayOutputStream(-1); break;
        case 2: {
            char[] c = new char[21846];
            for (int j = 0; j < c.length; j++) {
                c[j] = '\u0800';
            }
            new DataOutputStream(new ByteArrayOutputStream()).writeUTF(new String(c));
            break;
        }
        case 3: input(new byte[] {0, 1, (byte) 0x80}).readUTF(); break;
        case 4: input(new byte[] {0, 1, (byte) 0xc3}).readUTF(); break;
        case 5: input(new byte[3]).readInt(); break;
        case 6: input(new byte[3]).readFully(new byte[2], 0, -1); break;
        default: input(new byte[3]).read(new byte[2], -1, 1); break;
        }
    }

    public void run() {
        for (int i = 0; i < CASES.length; i++) {
            try {
                fail(i);
                System.out.println(CASES[i] + ": no failure");
            } catch (Exception e) {
                System.out.println(CASES[i] + ": " + e.getClass().getName() + " " + e.getMessage());
            }
        }
    }
}
