import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.InputStream;

// Where these streams differ from the host JVM's on purpose: failures carry
// no message, a read of no bytes gives 0 even at the end, and a view that
// starts past its array never skips backwards.
public class StreamsUnlikeHostJvm implements Runnable {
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
        ByteArrayInputStream in = new ByteArrayInputStream(new byte[2]);
        in.skip(2);
        System.out.println("read(b, 0, 0) at the end: " + in.read(new byte[1], 0, 0) + ", then read(b, 0, 1) "
                + in.read(new byte[1], 0, 1));
        in = new ByteArrayInputStream(new byte[10], 20, 5);
        System.out.println("(buf, 20, 5) on 10 bytes: read " + in.read() + ", available " + in.available()
                + ", skip(5) " + in.skip(5) + ", read " + in.read());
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
