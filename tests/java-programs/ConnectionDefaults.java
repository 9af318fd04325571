import com.vylo.io.ConnectionBase;
import java.io.IOException;

// The refusing defaults of the connection base classes: every data
// operation ends in one refusing single-byte operation, except the empty
// cases, which do nothing.
public class ConnectionDefaults implements Runnable {
    static class Bare extends ConnectionBase {
        String opened;

        public void open(String name, int mode, boolean timeouts) {
            opened = name + " " + mode + " " + timeouts;
        }

        public void close() {
        }
    }

    interface Step {
        void run(Bare c) throws Exception;
    }

    static void show(String label, Bare c, Step step) {
        try {
            step.run(c);
            System.out.println(label + ": returns");
        } catch (Throwable t) {
            System.out.println(label + ": " + t.getClass().getName() + (t.getMessage() == null ? "" : " " + t.getMessage()));
        }
    }

    public void run() {
        final Bare c = new Bare();
        try {
            System.out.println("openPrim gives itself: " + (c.openPrim("//x:1", 3, true) == c) + ", opened " + c.opened);
        } catch (IOException e) {
            System.out.println("openPrim: " + e);
        }
        show("writeChars empty", c, new Step() { public void run(Bare b) throws Exception { b.writeChars(""); } });
        show("write 0 bytes", c, new Step() { public void run(Bare b) throws Exception { b.write(new byte[2], 0, 0); } });
        show("writeInt", c, new Step() { public void run(Bare b) throws Exception { b.writeInt(5); } });
        show("writeUTF", c, new Step() { public void run(Bare b) throws Exception { b.writeUTF("a"); } });
        show("write bad range", c, new Step() { public void run(Bare b) throws Exception { b.write(new byte[2], 1, 2); } });
        show("skipBytes 0", c, new Step() { public void run(Bare b) throws Exception { b.skipBytes(0); } });
        show("skipBytes 1", c, new Step() { public void run(Bare b) throws Exception { b.skipBytes(1); } });
        show("readFully -1", c, new Step() { public void run(Bare b) throws Exception { b.readFully(new byte[1], 0, -1); } });
        show("readFully 0", c, new Step() { public void run(Bare b) throws Exception { b.readFully(new byte[0]); } });
        show("readInt", c, new Step() { public void run(Bare b) throws Exception { b.readInt(); } });
        show("openInputStream", c, new Step() { public void run(Bare b) throws Exception { b.openInputStream(); } });
        show("openDataOutputStream", c, new Step() { public void run(Bare b) throws Exception { b.openDataOutputStream(); } });
    }
}
