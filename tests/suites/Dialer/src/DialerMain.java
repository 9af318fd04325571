import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.StreamConnection;
import javax.microedition.midlet.MIDlet;

// An unsigned suite's sockets, on a thread of its own since an open may
// wait for the user's answer: an unchecked open it was compiled against,
// a web port, and the echo server (-Dnet.echo), whose open is asked about.
public class DialerMain extends MIDlet {
    protected void startApp() {
        new Thread() {
            public void run() {
                dial();
                notifyDestroyed();
            }
        }.start();
    }

    void dial() {
        try {
            Unchecked.open("socket://127.0.0.1:" + System.getProperty("net.trap"));
            System.out.println("openInternal: opened");
        } catch (Throwable t) {
            System.out.println("openInternal: " + t.getClass().getName());
        }
        try {
            Connector.open("socket://127.0.0.1:8080");
            System.out.println("port 8080: opened");
        } catch (Throwable t) {
            System.out.println("port 8080: " + t);
        }
        try {
            StreamConnection c = (StreamConnection) Connector.open("socket://127.0.0.1:" + System.getProperty("net.echo"));
            OutputStream out = c.openOutputStream();
            InputStream in = c.openInputStream();
            out.write("ping".getBytes());
            out.flush();
            byte[] back = new byte[4];
            int n = 0;
            while (n < 4) {
                int got = in.read(back, n, 4 - n);
                if (got < 0) {
                    break;
                }
                n += got;
            }
            c.close();
            out.close();
            in.close();
            System.out.println("echo: " + new String(back, 0, n));
        } catch (Throwable t) {
            System.out.println("echo: " + t);
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
