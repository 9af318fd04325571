import com.vylo.io.BinaryInputStream;
import com.vylo.io.BinaryOutputStream;
import com.vylo.io.NativeFile;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;

// The streams of NativeFile: reads in chunks, skips, windows and their
// seeks, byte orders, output positions and lengths, data streams, and the
// storage quota (4 KB here) refusing a write before it writes anything.
public class FileStreams implements Runnable {
    static final String TEN = "/s/ten.bin";

    static void show(String label, Object value) {
        System.out.println(label + ": " + value);
    }

    static String failure(IOException e, String path) {
        String message = e.getMessage();
        return "IOException " + (message == null ? "without message" : message.equals(path) ? "with the path" : message);
    }

    static String reads(BinaryInputStream in, int chunk) throws IOException {
        byte[] buffer = new byte[chunk];
        StringBuffer out = new StringBuffer();
        for (;;) {
            int n = in.read(buffer, 0, chunk);
            out.append(n);
            if (n < 0) {
                return out.toString();
            }
            out.append(" (");
            for (int i = 0; i < n; i++) {
                out.append(i == 0 ? "" : " ").append(buffer[i]);
            }
            out.append(") ");
        }
    }

    static void write(String path, int count) throws IOException {
        BinaryOutputStream out = NativeFile.openOutputStream(path, 2);
        try {
            out.write(new byte[count], 0, count);
        } finally {
            out.close();
        }
    }

    void tenBytes() throws IOException {
        NativeFile.mkdir("/s");
        BinaryOutputStream out = NativeFile.openOutputStream(TEN, 2);
        for (int i = 0; i < 10; i++) {
            out.write(i);
        }
        out.close();
        out.close();
        show("written", new Integer(NativeFile.fileSize(TEN)));
        try {
            out.write(1);
        } catch (IOException e) {
            show("write after close", failure(e, TEN));
        }
    }

    void chunks() throws IOException {
        BinaryInputStream in = NativeFile.openInputStream(TEN, 1);
        show("read by 4", reads(in, 4));
        show("read of 0 at the end", new Integer(in.read(new byte[1], 0, 0)));
        in.seek(3);
        show("skip 100 at 3", new Long(in.skip(100)));
        show("skip -5", new Long(in.skip(-5)));
        in.seek(8);
        show("after seek 8", in.read() + " " + in.read() + " " + in.read() + ", position " + in.position());
        in.close();
        try {
            in.read();
        } catch (IOException e) {
            show("read after close", failure(e, TEN));
        }
        show("available after close answers", String.valueOf(in.available() > 0));
        in.close();
    }

    void windows() throws IOException {
        BinaryInputStream in = NativeFile.openInputStream(TEN, 1);
        BinaryInputStream window = in.subStream(2, 4);
        show("window length, position", window.length() + " " + window.position());
        show("window read by 3", reads(window, 3));
        try {
            window.seek(5);
        } catch (IOException e) {
            show("window seek 5", failure(e, TEN));
        }
        window.seek(4);
        show("window seek 4, then read", new Integer(window.read()));
        window.seek(1);
        window.mark(0);
        show("window at 1", window.read() + " " + window.read());
        window.reset();
        show("after reset", window.read() + ", mark supported " + window.markSupported());
        int[] bad = {8, 5, -1, 2, 3, -1};
        for (int i = 0; i < bad.length; i += 2) {
            try {
                in.subStream(bad[i], bad[i + 1]);
                show("window " + bad[i] + " " + bad[i + 1], "made");
            } catch (IOException e) {
                show("window " + bad[i] + " " + bad[i + 1], failure(e, TEN));
            }
        }
        in.close();
        window.seek(0);
        show("window after its parent closed", new Integer(window.read()));
        window.close();
    }

    void byteOrders() throws IOException {
        BinaryOutputStream out = NativeFile.openOutputStream("/s/order.bin", 2);
        out.writeInt(0x01020304, true);
        out.writeShortLE(0xABCD);
        out.writeInt(-2, false);
        out.close();
        BinaryInputStream in = NativeFile.openInputStream("/s/order.bin", 1);
        show("order", Integer.toHexString(in.readIntBE()) + " " + Integer.toHexString(in.readShortLE()) + " "
            + in.readIntLE() + ", length " + in.length());
        in.close();
    }

    void outputPositions() throws IOException {
        String path = "/s/pos.bin";
        BinaryOutputStream out = NativeFile.openOutputStream(path, 2);
        out.write("abcd".getBytes(), 0, 4);
        out.seek(8);
        show("seek 8", out.length() + " " + out.position() + " " + NativeFile.fileSize(path));
        out.write('z');
        out.seek(1);
        out.write('B');
        out.close();
        BinaryInputStream in = NativeFile.openInputStream(path, 1);
        show("contents", reads(in, 16));
        in.close();
        out = NativeFile.openOutputStream(path, 2);
        out.setLength(0);
        show("setLength 0", out.length() + " " + NativeFile.fileSize(path) + ", position " + out.position());
        out.setLength(20);
        show("setLength 20", out.length() + " " + NativeFile.fileSize(path) + ", position " + out.position());
        out.close();
    }

    void dataStreams() throws IOException {
        NativeFile file = NativeFile.open("/s/data.bin", 3);
        DataOutputStream out = file.openDataOutputStream();
        out.writeUTF("h\u00e9llo");
        out.writeLong(-2L);
        out.close();
        DataInputStream in = file.openDataInputStream();
        String text = in.readUTF();
        show("data", text.length() + " chars, second " + (int) text.charAt(1) + ", " + in.readLong() + ", length "
            + file.length());
        in.close();
        file.close();
    }

    void quota() throws IOException {
        write("/s/big1", 3000);
        try {
            write("/s/big2", 2000);
            show("beyond the quota", "written");
        } catch (IOException e) {
            show("beyond the quota", failure(e, "/s/big2") + ", size " + NativeFile.fileSize("/s/big2"));
        }
        BinaryOutputStream out = NativeFile.openOutputStream("/s/big2", 2);
        try {
            out.setLength(2000);
        } catch (IOException e) {
            show("setLength beyond the quota", failure(e, "/s/big2") + ", size " + NativeFile.fileSize("/s/big2"));
        }
        out.close();
        NativeFile.delete("/s/big1");
        write("/s/big2", 2000);
        show("after the delete", new Integer(NativeFile.fileSize("/s/big2")));
    }

    public void run() {
        try {
            tenBytes();
            chunks();
            windows();
            byteOrders();
            outputPositions();
            dataStreams();
            quota();
        } catch (IOException e) {
            System.out.println("unexpected IOException " + e.getMessage());
        }
    }
}
