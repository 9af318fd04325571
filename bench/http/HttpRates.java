import java.io.InputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

// Loopback HTTP download rates against tests/java-programs/http/
// scripted_server.py: one megabyte with a Content-Length and in chunks.
public class HttpRates implements Runnable {
    static String rate(double amount, long millis) {
        long hundredths = (long) (amount * 100000 / Math.max(1, millis));
        return (hundredths / 100) + "." + (hundredths % 100 < 10 ? "0" : "") + (hundredths % 100);
    }

    public void run() {
        String[] cases = {"mb", "mb-chunked"};
        byte[] chunk = new byte[16384];
        try {
            for (int i = 0; i < cases.length; i++) {
                long start = System.currentTimeMillis();
                HttpConnection c = (HttpConnection) Connector.open("http://127.0.0.1:"
                        + System.getProperty("net.http") + "/r/" + cases[i]);
                InputStream in = c.openInputStream();
                int total = 0;
                int n;
                while ((n = in.read(chunk, 0, chunk.length)) > 0) {
                    total += n;
                }
                in.close();
                c.close();
                System.out.println("http: " + cases[i] + " " + total + " bytes "
                        + rate(total / 1048576.0, System.currentTimeMillis() - start) + " MB/s");
            }
        } catch (Exception e) {
            System.out.println("http: failed " + e);
        }
    }
}
