import java.io.IOException;
import java.io.InputStream;

// Bytes that stop at a gate: a read that reaches it waits until the gate is
// opened. A player fed from it has played what came before the gate and
// holds there, whatever the speed of the machine, so a test can pause or
// stop it midway at a point that does not depend on timing. The gate must
// lie past the first chunk an engine reads when it opens, which the
// opening thread reads itself.
public class GatedStream extends InputStream {
    private final byte[] data;
    private final int gate;
    private int at;
    private int marked;
    private boolean reached;
    private boolean open;

    public GatedStream(byte[] data, int gate) {
        this.data = data;
        this.gate = gate;
    }

    public synchronized int read() throws IOException {
        byte[] one = new byte[1];
        return read(one, 0, 1) == 1 ? one[0] & 0xff : -1;
    }

    public synchronized int read(byte[] b, int off, int len) throws IOException {
        if (at >= data.length) {
            return -1;
        }
        while (at >= gate && !open) {
            reached = true;
            notifyAll();
            try {
                wait();
            } catch (InterruptedException e) {
                throw new IOException("interrupted at the gate");
            }
        }
        int n = Math.min(len, (open ? data.length : gate) - at);
        System.arraycopy(data, at, b, off, n);
        at += n;
        return n;
    }

    // Players go back to the start of the data: the gate stays where it is.
    public boolean markSupported() {
        return true;
    }

    public synchronized void mark(int limit) {
        marked = at;
    }

    public synchronized void reset() {
        at = marked;
    }

    public synchronized int available() {
        return (open ? data.length : gate) - at;
    }

    // False when the reader never came (a hang, not a speed check).
    public synchronized boolean awaitReached() throws InterruptedException {
        long deadline = System.currentTimeMillis() + 60000;
        while (!reached) {
            long left = deadline - System.currentTimeMillis();
            if (left <= 0) {
                return false;
            }
            wait(left);
        }
        return true;
    }

    public synchronized void open() {
        open = true;
        notifyAll();
    }

    // The whole of a file of the file system.
    public static byte[] file(String path) throws IOException {
        InputStream in = com.vylo.io.NativeFile.openInputStream(path, 1);
        java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
        byte[] chunk = new byte[4096];
        for (int n; (n = in.read(chunk, 0, chunk.length)) > 0;) {
            out.write(chunk, 0, n);
        }
        in.close();
        return out.toByteArray();
    }
}
