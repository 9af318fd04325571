import com.vylo.net.SocketConnectionImpl;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.SocketConnection;

// Loopback rates against the servers of tests/java-programs/net/servers.py:
// megabytes per second each way, and connections opened, echoed once and
// closed per second.
public class NetRates implements Runnable {
    static SocketConnection open(String server) throws Exception {
        int port = Integer.parseInt(System.getProperty("net." + server));
        return (SocketConnection) new SocketConnectionImpl().openPrim("//127.0.0.1:" + port, 3, false);
    }

    static String rate(double amount, long millis) {
        long hundredths = (long) (amount * 100000 / Math.max(1, millis));
        return (hundredths / 100) + "." + (hundredths % 100 < 10 ? "0" : "") + (hundredths % 100);
    }

    public void run() {
        try {
            byte[] chunk = new byte[16384];
            long start = System.currentTimeMillis();
            SocketConnection s = open("source");
            InputStream in = s.openInputStream();
            int total = 0;
            int n;
            while ((n = in.read(chunk, 0, chunk.length)) > 0) {
                total += n;
            }
            in.close();
            s.close();
            System.out.println("net: download " + rate(total / 1048576.0, System.currentTimeMillis() - start) + " MB/s");

            start = System.currentTimeMillis();
            s = open("sink");
            OutputStream out = s.openOutputStream();
            in = s.openInputStream();
            for (int i = 0; i < 64; i++) {
                out.write(chunk);
            }
            out.close();
            while (in.read() > 0) {
            }
            in.close();
            s.close();
            System.out.println("net: upload " + rate(1.0, System.currentTimeMillis() - start) + " MB/s");

            int connections = 200;
            start = System.currentTimeMillis();
            for (int i = 0; i < connections; i++) {
                s = open("echo");
                out = s.openOutputStream();
                in = s.openInputStream();
                out.write(1);
                in.read();
                out.close();
                in.close();
                s.close();
            }
            System.out.println("net: " + rate(connections, System.currentTimeMillis() - start) + " connections/s");
        } catch (Exception e) {
            System.out.println("net: failed " + e);
        }
    }
}
